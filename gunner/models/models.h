// models.h - the model formats of ridgegun: pure data, no OpenGL. The scene pack's actor and
// free form build what they draw from these; the fuzz targets drive the readers on raw bytes.
//
// Index
//   model_file.h      ModelError, ModelFileError, ModelFormatError; HostPath, ReadModelFile:
//                     a whole file by the game's name ('\' folders), with the loader's messages
//   smd_model.h       SmdModel and ParseSmd/ReadSmdFile: the studio model text format, version 1
//   smd_pose.h        bone transforms and rigid skinning of a frame (with the skinning essay)
//   smd_actor_data.h  SmdActorData: a model file and the animation files added to it, posed
//   glsm.h            GlsmMesh: the game's binary triangle mesh (layout in GLSM_FORMAT.md)
//
// Nothing here includes anything above the standard library and glm.
#pragma once

#include "glsm.h"
#include "model_file.h"
#include "smd_actor_data.h"
#include "smd_model.h"
#include "smd_pose.h"
