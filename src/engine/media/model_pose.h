// A model's pose at one moment: each node's placement from the clips that play, blended by weight, and
// each skin's joint matrices for the front end to upload. Its buffers are sized when it is bound to a
// model, so posing a frame does not allocate.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/media/model.h"

namespace engine {

// One clip playing on a model: the clip's name, where in it (0 its start, 1 its end) and its weight.
struct ClipPlayback {
    std::string_view clip;
    float position = 0;
    float weight = 1;
};

// A node's placement relative to its parent.
struct NodePlacement {
    glm::vec3 translation{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};

    glm::mat4 Matrix() const;
};

// The value of a channel `time` seconds into its clip: before the first key the first value, past the last
// the last; linear channels interpolate (rotations along the shorter arc), step channels hold each key.
glm::vec4 SampleChannel(const ModelChannel& channel, float time);

class ModelPose {
public:
    // Sizes the buffers for the model and puts it in its rest pose; null unbinds.
    void Bind(ModelPtr model);
    const ModelPtr& model() const { return model_; }

    // The rest pose with the clips blended over it: each clip moves the nodes it animates, weighted; where
    // the weights add up to less than 1 the rest pose makes up the difference, and above 1 they are
    // scaled down to 1. A clip the model does not have counts as the rest pose. Rotations blend by
    // normalised weighted sum, which for two clips follows the arc between them.
    void Play(std::span<const ClipPlayback> clips);
    // The rest pose: the placements the file gives its nodes.
    void Rest();

    // Per node of the model: its placement, and its matrix in model space (below its roots).
    const std::vector<NodePlacement>& placements() const { return placements_; }
    const std::vector<glm::mat4>& nodeMatrices() const { return nodeMatrices_; }
    // The joint matrices of a skin of the model, in the order of its joints: what moves a vertex from
    // where the mesh has it to where the posed joint takes it, in model space.
    std::span<const glm::mat4> JointMatrices(int skin) const;

private:
    // What the clips put on one node while they blend: weighted sums, and the weight summed per property.
    struct Sums {
        glm::vec3 translation{0};
        glm::vec4 rotation{0};
        glm::vec3 scale{0};
        float weight[3] = {0, 0, 0};  // by ChannelPath
    };

    void Accumulate(const ModelClip& clip, float time, float weight);
    void FinishNodes();

    ModelPtr model_;
    std::vector<NodePlacement> placements_;
    std::vector<Sums> sums_;
    std::vector<glm::mat4> nodeMatrices_;
    std::vector<glm::mat4> jointMatrices_;  // every skin's, one after the other
    std::vector<size_t> skinOffsets_;
};

}  // namespace engine
