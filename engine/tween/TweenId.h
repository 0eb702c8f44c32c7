#pragma once
// What a tween is known by, so that code can kill or ask about all tweens of one thing at once: any
// engine object (the game uses transforms), a number or a text key. An object id is the object's
// instance id, which is never reused, so an id stays unambiguous after its object is gone.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class TweenId {
public:
    TweenId() = default;
    TweenId(const Object* object)
        : kind_(object ? Kind::Object : Kind::None), number_(object ? object->InstanceId() : 0) {}
    TweenId(const Object& object) : TweenId(&object) {}
    TweenId(int64_t number) : kind_(Kind::Number), number_(static_cast<uint64_t>(number)) {}
    TweenId(int number) : TweenId(static_cast<int64_t>(number)) {}
    TweenId(std::string_view key) : kind_(Kind::Text), text_(key) {}
    TweenId(const char* key) : TweenId(std::string_view(key)) {}

    static TweenId ForObjectId(uint64_t instanceId) {
        TweenId id;
        id.kind_ = Kind::Object;
        id.number_ = instanceId;
        return id;
    }

    bool IsSet() const { return kind_ != Kind::None; }
    friend bool operator==(const TweenId& a, const TweenId& b) {
        return a.kind_ == b.kind_ && a.number_ == b.number_ && a.text_ == b.text_;
    }

private:
    enum class Kind : uint8_t { None, Object, Number, Text };
    Kind kind_ = Kind::None;
    uint64_t number_ = 0;
    std::string text_;
};

}  // namespace engine
