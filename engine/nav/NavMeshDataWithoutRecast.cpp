// The navigation mesh where the build has no Recast and Detour for its target (the browser
// build: Debian's mirror offers no source of them to build for the web). Nothing the game plays
// queries the mesh, so the rest of the engine and the content work the same; a build request
// fails with the reason, and every query finds nothing.
#include "engine/nav/NavMeshData.h"

namespace engine {

struct NavMeshData::Detour {};

bool NavMeshData::CanBuild() {
    return false;
}

NavMeshData::NavMeshData() = default;
NavMeshData::~NavMeshData() = default;

std::unique_ptr<NavMeshData> NavMeshData::Build(const NavGeometry&, const NavBuildSettings&,
                                                std::string& error) {
    error = "navigation meshes cannot be built in this build (it has no Recast)";
    return nullptr;
}

bool NavMeshData::Contains(const Vec3&, float) const {
    return false;
}

bool NavMeshData::FindNearestPoint(const Vec3&, float, Vec3&) const {
    return false;
}

}  // namespace engine
