// icon.h - ridgegun's desktop icon: a rocket bursting in the sky over the sea, seen from
// the gunner's place, painted from the game's own sky, sea and explosion.
//
// Index
//   1. Icon - the picture at any size, each size painted afresh
#pragma once

#include "picture.h"

namespace gunart {

// ---- 1. Icon ---------------------------------------------------------------------------

// A rounded tile `size` pixels square (transparent round the corners): the icy crater sky
// with its mountains on the horizon, the sea below in perspective, the smoke trail of a
// rocket climbing from the lower right, and the burst at its end. Small sizes get a larger
// burst and a thicker trail, so both stay readable at 32 pixels.
Picture Icon(int size);

}  // namespace gunart
