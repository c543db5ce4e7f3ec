// The unit meshes of the primitive kinds scene files name, as triangle lists for the GPU: a cube, sphere
// or quad of size 1, a capsule or cylinder of radius 0.5 and height 2, a plane of 10 by 10 in X and Z.
// Together they are one model, drawn like any other by the renderers that have none of their own.
#pragma once

#include <memory>

#include "engine/media/model.h"
#include "engine/media/renderer.h"

namespace app {

engine::ModelPrimitive BuildPrimitiveMesh(engine::PrimitiveType type);

// A model whose mesh k is the primitive of engine::PrimitiveType k, with the default material.
std::shared_ptr<const engine::Model> BuildPrimitiveModel();

}  // namespace app
