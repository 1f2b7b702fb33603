#pragma once
// Opacity (0..1) that animations give nodes. Until the interface layer draws opacity itself,
// animations keep it in a table beside the nodes, read with AnimatedAlphaOf(); the interface
// layer can route it to its own widgets instead (for instance the colour of a Graphic) with
// SetAlphaWriter(), and nothing else needs to change.
//
// The table holds no components and needs no clean-up: an entry belongs to one node and reads
// as 1 once that node is gone. Main thread only.

namespace qv {

class Node;

using AlphaWriter = void (*)(Node& node, float alpha);

/// Sets the opacity of `node`, clamped to 0..1, through the current writer.
void WriteAlpha(Node& node, float alpha);
/// Replaces how opacity is written; null restores the table.
void SetAlphaWriter(AlphaWriter writer);

/// The opacity last written to the table for `node`; 1 when none was.
float AnimatedAlphaOf(const Node& node);

}  // namespace qv
