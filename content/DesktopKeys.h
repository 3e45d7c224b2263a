#pragma once
// The desktop keyboard and mouse bound to the game's virtual buttons and axes.
namespace content {

// Replaces every binding with the desktop table; safe to call again.
void bind_desktop_keys();

} // namespace content
