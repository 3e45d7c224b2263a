#pragma once
// The objects the home scene keeps across scene loads (the scene loader with its curtain, the ad service).
namespace content {

// Builds them into the scene being built (the home scene), or, outside a build, as a build of their own.
void build_kept_objects();

} // namespace content
