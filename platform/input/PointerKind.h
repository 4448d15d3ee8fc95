#pragma once
/// What the player points with: fingers on a phone's or tablet's screen, or a mouse and keys.

namespace engine {

/// True where the main pointer is a finger: a browser on a touch device (its coarse pointer).
/// Desktop builds answer false; the mouse and the keyboard are there.
bool TouchIsPrimaryPointer();

}  // namespace engine
