// The walk test's files watched after a good start: "sprite.plt", "tree.pat", "tree.map" and the
// hero patterns. A changed one is loaded again between two frames; one that no longer loads
// leaves the old one in place, and standard error says so.
#pragma once

namespace velkor {

void watch_world();
// Once a frame, before it is drawn.
void reload_changed();

} // namespace velkor
