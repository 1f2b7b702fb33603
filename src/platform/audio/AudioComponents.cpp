/*
 * Binds a type name and six setting names to AudioSource and its public members; the private
 * playback state, such as the channel and start time, stays unregistered.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentRegistry.h"

namespace qv {

void RegisterAudioComponents() {
    ComponentRegistry::Instance().Register<AudioSource, Component>("AudioSource",
        {Field("m_Clip", &AudioSource::m_Clip), Field("m_Volume", &AudioSource::m_Volume),
         Field("m_Loop", &AudioSource::m_Loop), Field("m_PlayOnAwake", &AudioSource::m_PlayOnAwake),
         Field("m_Spatial2D", &AudioSource::m_Spatial2D), Field("m_Output", &AudioSource::m_Output)});
}

}  // namespace qv
