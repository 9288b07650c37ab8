/*
 * Makes the real decoder on the first Open() and forwards that and later calls to it.
 */
#include "platform/services/DeferredVideoDecoder.h"

#include "platform/engine/Log.h"

namespace services {

std::unique_ptr<VideoStream> DeferredVideoDecoder::Open(const std::filesystem::path& path, std::string& error)
{
    if (!m_made) {
        // Set before the factory runs, so a failed load is not retried or logged again.
        m_made = true;
        m_decoder = m_make ? m_make() : nullptr;
        if (!m_decoder) {
            LOG_WARNING << "No video decoder could be loaded; videos show their stills";
        }
    }
    if (!m_decoder) {
        error = "no video decoder";
        return nullptr;
    }
    return m_decoder->Open(path, error);
}

}  // namespace services
