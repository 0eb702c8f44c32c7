#pragma once
// Logs every click of the Button on its object: "<message> (<count>)", for demos and checks by hand.
//   {"type": "Engine.ClickLogger", "fields": {"message": "Demo button clicked"}}
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace engine {

class ClickLogger : public Component {
public:
    std::string message = "Button clicked";
    int Clicks() const { return clicks_; }

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(FieldSet<ClickLogger>& fields) {
        fields.Optional("message", &ClickLogger::message);
    }

private:
    int clicks_ = 0;
    int listener_ = 0;
};

}  // namespace engine
