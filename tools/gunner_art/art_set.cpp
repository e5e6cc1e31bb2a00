// art_set.cpp - which painter writes which file.
#include "art_set.h"

#include "launcher.h"
#include "overlays.h"
#include "smd_writer.h"
#include "ship.h"
#include "sky.h"

#include "glsm.h"

namespace gunart {

namespace {

// Built on the first call and then shared, so the cube faces and the ship's reflection texture are
// all painted from the same sky object.
const IceCraterSky& Sky() {
  static const IceCraterSky sky;
  return sky;
}

// The ship mesh in the game's own mesh format; the free form draws it with the "Ship"
// material whatever the file names, so the name is only a note.
GlsmMesh ShipGlsm() {
  const Mesh mesh = ShipMesh();
  GlsmMesh out;
  out.material = "shiptex1.jpg";
  for (const MeshVertex& v : mesh.Vertices()) {
    out.positions.emplace_back(v.position.x, v.position.y, v.position.z);
    out.normals.emplace_back(v.normal.x, v.normal.y, v.normal.z);
    out.texCoords.emplace_back(v.uv.x, v.uv.y);
  }
  // The indices can be copied unchanged because the loop above appends exactly one position,
  // normal and texture coordinate per mesh vertex, in the mesh's order.
  out.indices = mesh.Indices();
  return out;
}

// Building the list paints nothing. Each entry holds a function that makes its content and writes
// it only when write is called with the full path.
std::vector<ArtFile> MakeArtFiles() {
  std::vector<ArtFile> files;
  // The helper refers to the local list, so it may be used only inside this function. The function
  // it stores holds just a copy of the make pointer, and so stays valid after the list is
  // returned.
  const auto text = [&files](const char* path, std::string (*make)()) {
    files.push_back({path, [make](const std::string& full) { WriteTextFile(full, make()); }});
  };
  files.push_back({"models/ship.glsm", [](const std::string& path) { WriteGlsmFile(path, ShipGlsm()); }});
  text("models/blowpipe.smd", LauncherTubeFile);
  text("models/rpg_hand.smd", LauncherHandFile);
  text("models/rpg_rocket.smd", LauncherRocketFile);
  const std::pair<const char*, LauncherAnimation> animations[] = {
      {"models/idle.smd", LauncherAnimation::kIdle},
      {"models/fidget.smd", LauncherAnimation::kFidget},
      {"models/fire.smd", LauncherAnimation::kFire},
      {"models/reload.smd", LauncherAnimation::kReload},
  };
  for (const auto& entry : animations) {
    // Copied so that the stored function owns its value; the animations array is local and is gone
    // by the time write is called.
    const LauncherAnimation animation = entry.second;
    files.push_back(
        {entry.first, [animation](const std::string& full) { WriteTextFile(full, LauncherAnimationFile(animation)); }});
  }
  files.push_back({"textures/blowpipe.bmp", [](const std::string& path) { WriteBmp(path, LauncherTubeTexture()); }});
  files.push_back({"textures/hand.bmp", [](const std::string& path) { WriteBmp(path, LauncherHandTexture()); }});
  files.push_back({"textures/rocket.bmp", [](const std::string& path) { WriteBmp(path, LauncherRocketTexture()); }});
  // Unlike the animation entries, these functions keep a reference to the face itself, so the
  // faces that CubeFaces() yields must outlive the list. The path is put together here, while the
  // painting at 512 waits for write.
  for (const CubeFace& face : CubeFaces())
    files.push_back({std::string("textures/icecrater") + face.suffix + ".jpg",
                     [&face](const std::string& path) { WriteJpeg(path, SkyFace(Sky(), face, 512)); }});
  files.push_back({"textures/clouds1.jpg", [](const std::string& path) {
                     WriteJpeg(path, CloudLayer(512, CloudStyle::kBillows, 51));
                   }});
  files.push_back({"textures/sky1.jpg", [](const std::string& path) {
                     WriteJpeg(path, CloudLayer(512, CloudStyle::kStreaks, 52));
                   }});
  // Takes the same Sky() as the cube faces, so a change to that sky reaches both the faces and
  // this texture.
  files.push_back({"textures/shiptex2.jpg", [](const std::string& path) {
                     WriteJpeg(path, SkyReflection(Sky(), 256));
                   }});
  files.push_back({"textures/shiptex1.jpg", [](const std::string& path) { WriteJpeg(path, ShipTexture()); }});
  files.push_back({"textures/clouds01.bmp", [](const std::string& path) { WriteBmp(path, Sea(512)); }});
  files.push_back({"textures/crosshair.tga", [](const std::string& path) { WriteTga(path, CrossHair(32)); }});
  files.push_back({"textures/scope.bmp", [](const std::string& path) { WriteBmp(path, ScopeMask(512)); }});
  files.push_back({"textures/boom.jpg", [](const std::string& path) { WriteJpeg(path, ExplosionSheet(128)); }});
  return files;
}

}  // namespace

const std::vector<ArtFile>& ArtFiles() {
  // Made once, on the first call; later calls return the same list, so references to its entries
  // stay good until the program's static objects are destroyed.
  static const std::vector<ArtFile> files = MakeArtFiles();
  return files;
}

}  // namespace gunart
