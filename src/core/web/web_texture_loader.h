// Shows a picture from a URL in a raw-image element. Pictures are downloaded
// once per URL (exact text) and kept for as long as the loader lives; the
// loader is a component on a scene object of its own, made on first use, and
// destroying it frees every picture it handed out.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/texture2d.h"
#include "platform/engine/routine.h"
#include "platform/object/behaviour.h"
#include "platform/ui/raw_image.h"

class WebTextureLoader {
 public:
  // Called with the texture shown; the loader keeps owning it.
  using Completion = std::function<void(engine::Texture2D*)>;

  static void Load(const std::string& url, engine::RawImage* rawImage, Completion onSuccess);

  class TextureLoader : public engine::Behaviour {
   public:
    // The loader in use: the remembered one while it lives, else any active
    // one in the loaded scenes, else a new one on an object "WebTextureLoader".
    static TextureLoader* Instance();
    static void RegisterType();

    // From the cache at once, else downloaded over the next frames. Both
    // `rawImage` and `onSuccess` are required.
    void Load(const std::string& url, engine::RawImage* rawImage, Completion onSuccess);

    const std::unordered_map<std::string, std::unique_ptr<engine::Texture2D>>& cache() const { return _cache; }

   protected:
    void OnDestroy() override;

   private:
    engine::Routine Download(std::string url, engine::Handle<engine::RawImage> rawImage, Completion onSuccess);

    static engine::Handle<TextureLoader> _instance;
    std::unordered_map<std::string, std::unique_ptr<engine::Texture2D>> _cache;
    // Pictures a later download of the same URL pushed out of the cache: an
    // image may still show them, so they live as long as the cache does.
    std::vector<std::unique_ptr<engine::Texture2D>> replaced_;
  };
};
