#pragma once
// A named gain bus. A source routed to a group plays at its own volume times the group's volume
// times each parent group's, so "Sound" and "Music" under "Master" can be turned down apart or
// together. Authored as {"type": "Engine.AudioMixerGroup", "fields": {"volume": 1, "parent": "..."}};
// the group's name is its file's name.
#include <memory>

#include "engine/content/Asset.h"
#include "engine/content/Fields.h"

namespace engine {

class AudioMixerGroup : public DataAsset {
public:
    float volume = 1;
    std::shared_ptr<AudioMixerGroup> parent;

    // The gain of the whole chain up to the root group; a group nested in itself counts once.
    float EffectiveVolume() const {
        float gain = 1;
        int depth = 0;
        for (const AudioMixerGroup* group = this; group && depth < 16; group = group->parent.get(), ++depth)
            gain *= group->volume < 0 ? 0 : group->volume;
        return gain;
    }

    static void DeclareFields(FieldSet<AudioMixerGroup>& fields) {
        fields.Optional("volume", &AudioMixerGroup::volume).Optional("parent", &AudioMixerGroup::parent);
    }
};

}  // namespace engine
