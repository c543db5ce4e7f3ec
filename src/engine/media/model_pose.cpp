/*
 * Poses a model for one moment: Play samples the playing clips' channels into weighted sums per
 * node, and FinishNodes tops these up with the rest pose, chains the nodes from parent to child
 * and derives the joint matrices. Bind has to come first, as it sizes the buffers that the later
 * steps index by node and by skin without a check. Play clears the sums before it adds, so nothing
 * of the previous pose carries over. With no model bound, Play returns at once and JointMatrices
 * is empty.
 */
#include "engine/media/model_pose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// glm's constructor takes w first, while the vectors here keep it last, as glTF stores rotations.
glm::quat AsQuat(glm::vec4 v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}
glm::vec4 AsVec(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}

glm::vec4 Interpolate(ChannelPath path, glm::vec4 from, glm::vec4 to, float t) {
    if (path != ChannelPath::Rotation) {
        return glm::mix(from, to, t);
    }
    return AsVec(glm::slerp(AsQuat(from), AsQuat(to), t));  // glm's slerp takes the shorter arc
}

}  // namespace

glm::mat4 NodePlacement::Matrix() const {
    // A point is scaled first, then rotated, then moved, since the rightmost factor applies first.
    return glm::scale(glm::translate(glm::mat4(1), translation) * glm::mat4_cast(rotation), scale);
}

glm::vec4 SampleChannel(const ModelChannel& channel, float time) {
    const std::vector<float>& times = channel.times;
    if (times.empty()) {
        return glm::vec4(0);
    }
    // Written as a negation so that a time that is not a number also ends here, not in the search
    // below.
    if (!(time > times.front())) {
        return channel.values.front();
    }
    if (time >= times.back()) {
        return channel.values.back();
    }
    // The first key later than the time. The two returns above put it between 1 and the last key,
    // so next - 1 exists. With keys at 0, 1 and 3 and time 2, next is 2, key is 1 and t is (2 - 1)
    // / (3 - 1) = 0.5.
    const size_t next =
        static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    const size_t key = next - 1;
    if (channel.interpolation == Interpolation::Step) {
        return channel.values[key];
    }
    const float t = (time - times[key]) / (times[next] - times[key]);
    return Interpolate(channel.path, channel.values[key], channel.values[next], t);
}

void ModelPose::Bind(ModelPtr model) {
    model_ = std::move(model);
    const size_t nodes = model_ ? model_->nodes.size() : 0;
    placements_.assign(nodes, {});
    sums_.assign(nodes, {});
    nodeMatrices_.assign(nodes, glm::mat4(1));
    skinOffsets_.clear();
    // Each skin's matrices start where the previous skin's end: skins of 3 and 5 joints get
    // offsets 0 and 3 and share a buffer of 8.
    size_t joints = 0;
    if (model_) {
        for (const ModelSkin& skin : model_->skins) {
            skinOffsets_.push_back(joints);
            joints += skin.joints.size();
        }
    }
    jointMatrices_.assign(joints, glm::mat4(1));
    Rest();
}

void ModelPose::Rest() {
    // With no clips the sums stay zero, so FinishNodes gives the rest pose the full weight.
    Play({});
}

void ModelPose::Play(std::span<const ClipPlayback> clips) {
    if (!model_) {
        return;
    }
    float total = 0;
    for (const ClipPlayback& playback : clips) {
        total += std::max(playback.weight, 0.0f);
    }
    // Weights of 1.5 and 0.5 add up to 2 and become 0.75 and 0.25; a lone 0.4 stays 0.4.
    const float scale = total > 1 ? 1 / total : 1;
    std::fill(sums_.begin(), sums_.end(), Sums{});
    for (const ClipPlayback& playback : clips) {
        const int clip = model_->FindClip(playback.clip);
        if (clip >= 0 && playback.weight > 0) {
            const ModelClip& data = model_->clips[clip];
            Accumulate(data, std::clamp(playback.position, 0.0f, 1.0f) * data.duration,
                       playback.weight * scale);
        }
    }
    FinishNodes();
}

void ModelPose::Accumulate(const ModelClip& clip, float time, float weight) {
    for (const ModelChannel& channel : clip.channels) {
        Sums& sums = sums_[channel.node];
        const glm::vec4 value = SampleChannel(channel, time);
        const int path = static_cast<int>(channel.path);
        // Added before the switch, so the rotation case sees a sum above its own weight just when
        // an earlier clip has contributed.
        sums.weight[path] += weight;
        switch (channel.path) {
            case ChannelPath::Translation:
                sums.translation += weight * glm::vec3(value);
                break;
            case ChannelPath::Scale:
                sums.scale += weight * glm::vec3(value);
                break;
            case ChannelPath::Rotation: {
                // q and -q are one rotation: each is added on the side of what is summed already (or of
                // the rest pose), so that two rotations blend along the arc between them.
                const glm::vec4 side =
                    sums.weight[path] > weight ? sums.rotation : AsVec(model_->nodes[channel.node].rotation);
                sums.rotation += weight * (glm::dot(side, value) < 0 ? -value : value);
                break;
            }
        }
    }
}

void ModelPose::FinishNodes() {
    const std::vector<ModelNode>& nodes = model_->nodes;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const ModelNode& node = nodes[i];
        const Sums& sums = sums_[i];
        NodePlacement& placement = placements_[i];
        // The rest pose makes up what the clips that animate a property leave of the full weight.
        const auto rest = [&](ChannelPath path) {
            return std::max(0.0f, 1 - sums.weight[static_cast<int>(path)]);
        };
        // A clip of weight 0.25 that puts x at 4 on a node resting at 0 gives 1.
        placement.translation = sums.translation + rest(ChannelPath::Translation) * node.translation;
        placement.scale = sums.scale + rest(ChannelPath::Scale) * node.scale;
        glm::vec4 rotation = sums.rotation;
        const glm::vec4 restRotation = AsVec(node.rotation);
        rotation += rest(ChannelPath::Rotation) *
                    (glm::dot(rotation, restRotation) < 0 ? -restRotation : restRotation);
        // Opposing rotations can cancel to length 0, which has no direction to normalise.
        const float length = glm::length(rotation);
        placement.rotation = length > 0 ? AsQuat(rotation / length) : node.rotation;
    }
    // nodeOrder lists parents before their children, so the parent's matrix is already this
    // frame's.
    for (const int index : model_->nodeOrder) {
        const int parent = nodes[index].parent;
        nodeMatrices_[index] =
            parent >= 0 ? nodeMatrices_[parent] * placements_[index].Matrix() : placements_[index].Matrix();
    }
    for (size_t s = 0; s < model_->skins.size(); ++s) {
        const ModelSkin& skin = model_->skins[s];
        for (size_t j = 0; j < skin.joints.size(); ++j) {
            // The inverse bind matrix takes a vertex into the joint's space, and the joint's
            // matrix takes it on to the posed place.
            jointMatrices_[skinOffsets_[s] + j] = nodeMatrices_[skin.joints[j]] * skin.inverseBindMatrices[j];
        }
    }
}

std::span<const glm::mat4> ModelPose::JointMatrices(int skin) const {
    if (!model_ || skin < 0 || skin >= static_cast<int>(model_->skins.size())) {
        return {};
    }
    return {jointMatrices_.data() + skinOffsets_[skin], model_->skins[skin].joints.size()};
}

}  // namespace engine
