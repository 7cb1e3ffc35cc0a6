/*
 * Registers the audio listener as a behaviour with no fields of its own.
 */
#include "platform/audio/audio_listener.h"

#include "platform/object/component_registry.h"

void engine::AudioListener::RegisterType() {
  NOX_COMPONENT(engine::AudioListener, "Audio.AudioListener", engine::Behaviour);
}
