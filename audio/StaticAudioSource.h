#pragma once
// One persistent audio source, on an object of its own that sits under the main camera (so what it
// plays is heard at the camera). T is Sound or Music; the object is named after it ("SoundAudioSource").
//
// The systems call Follow() every frame: until a main camera exists the object waits among the objects
// that survive scene changes, and it moves under the camera once there is one. When the camera goes
// with its scene and takes the object along, Follow() makes a new one that goes on playing the same
// clip from where it was, so a level change does not cut the music.
#include <memory>
#include <string>

#include "audio/IListenableData.h"
#include "cameras/CameraSystem.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "framework/Tolvar.h"
#include "util/StringExtentions.h"

namespace TolvarGames::AudioSystems {

template <class T>
class StaticAudioSource {
public:
    StaticAudioSource() = default;
    explicit StaticAudioSource(std::shared_ptr<engine::AudioMixerGroup> audioMixerGroup)
        : audioMixerGroup(std::move(audioMixerGroup)) {
        CreateSource();
    }

    engine::AudioSource* AudioSource() const { return audioSource.Get(); }

    void CreateSource() {
        const std::string name = Utilities::StringExtentions::GetLastType(engine::TypeRegistry::NameOf<T>());
        engine::SceneObject* object = engine::SceneObject::Create(name + "AudioSource");
        if (engine::Camera* camera = MainCamera()) {
            object->SetParent(camera->GetSceneObject(), false);
            object->GetTransform()->SetLocalPosition(engine::Vec3(0, 0, 0));
        } else {
            engine::Engine::Current().DontDestroyOnLoad(object);
        }
        SetAudioSource(object);
    }

    void SetAudioSource(engine::SceneObject* object) {
        engine::AudioSource* source = object->AddComponent<engine::AudioSource>();
        source->outputAudioMixerGroup = audioMixerGroup;
        source->playOnAwake = false;
        audioSource = source;
    }

    void Play(const IListenableData& listenableData, bool playOneShot) {
        engine::AudioSource* source = AudioSource();
        if (!source) return;
        if (playOneShot) {
            source->PlayOneShot(listenableData.Clip(), listenableData.Volume());
            return;
        }
        SetSourceToListenableData(listenableData);
        source->Play();
    }

    void SetSourceToListenableData(const IListenableData& listenableData) {
        engine::AudioSource* source = AudioSource();
        if (!source) return;
        source->clip = listenableData.Clip();
        source->volume = listenableData.Volume();
        source->pitch = listenableData.Pitch();
    }

    // Keeps the source under the main camera, and alive; see the top of the file.
    void Follow() {
        engine::AudioSource* source = AudioSource();
        if (!source) {
            CreateSource();
            Restore();
            return;
        }
        engine::Camera* camera = MainCamera();
        engine::SceneObject* object = source->GetSceneObject();
        if (camera && object->Parent() != camera->GetSceneObject()) {
            object->SetParent(camera->GetSceneObject(), false);
            object->GetTransform()->SetLocalPosition(engine::Vec3(0, 0, 0));
            object->GetTransform()->SetLocalRotation(engine::Quat(1, 0, 0, 0));
        }
        last_ = {source->clip, source->volume, source->pitch, source->loop, source->Time(), source->IsPlaying(),
                 source->IsPaused()};
    }

    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioMixerGroup> audioMixerGroup;

private:
    struct Snapshot {
        std::shared_ptr<engine::AudioClip> clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        double time = 0;
        bool playing = false;
        bool paused = false;
    };

    static engine::Camera* MainCamera() {
        auto* cameras = Core::Tolvar::GetSystem<Cameras::CameraSystem>();
        return cameras ? cameras->MainCamera() : nullptr;
    }

    void Restore() {
        engine::AudioSource* source = AudioSource();
        if (!source || !last_.clip) return;
        source->clip = last_.clip;
        source->volume = last_.volume;
        source->pitch = last_.pitch;
        source->loop = last_.loop;
        if (!last_.playing && !last_.paused) return;
        source->Play();
        source->SetTime(last_.time);
        if (last_.paused) source->Pause();
    }

    Snapshot last_;
};

}  // namespace TolvarGames::AudioSystems
