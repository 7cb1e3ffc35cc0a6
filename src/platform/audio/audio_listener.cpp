#include "platform/audio/audio_listener.h"

#include "platform/object/component_registry.h"

NOX_COMPONENT(engine::AudioListener, "Audio.AudioListener", engine::Behaviour);
