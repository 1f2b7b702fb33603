#pragma once
// The layout pass of the interface, for every active root canvas of a scene:
//   1. every rectangle is placed from the top down (the screen size may have changed);
//   2. size fitters, children before parents (content that grows with its rows);
//   3. layout groups from the top down, each placing its children before they place theirs.
// The event system runs it before hit testing and after the frame's late updates; drawing runs
// it too. Canvas::ForceUpdateCanvases runs it on demand.

namespace qv {

class Node;
class Scene;

void UpdateLayouts(Scene& scene);
/// The same for one tree (its root placed first).
void UpdateLayoutsBelow(Node& root);

}  // namespace qv
