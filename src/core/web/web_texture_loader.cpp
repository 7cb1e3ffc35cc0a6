/*
 * Load goes to one live loader component, which either answers from its URL cache before returning
 * or starts a download routine that later sets the texture and calls back. The component found or
 * made is remembered in a static handle, so a destroyed loader is replaced on the next call. The
 * cache owns the textures; images and callbacks get plain pointers that die with the loader. A
 * binding exposes the static Load to Lua.
 */
#include "core/web/web_texture_loader.h"

#include "core/launch/startup_bindings.h"
#include "platform/console/console.h"
#include "platform/lua/lua_bind.h"
#include "platform/net/download_handler_texture.h"
#include "platform/net/http_request.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"

using Loader = WebTextureLoader::TextureLoader;

void Loader::RegisterType() {
  NOX_COMPONENT(Loader, "WebTextureLoader.TextureLoader", engine::Behaviour);
}

engine::Handle<Loader> Loader::_instance;

namespace {

bool HasTargets(const std::string& url, const engine::RawImage* rawImage, const WebTextureLoader::Completion& done) {
  if (rawImage && done) return true;
  engine::Console::Error("WebTextureLoader.Load: " + std::string(rawImage ? "onSuccess" : "rawImage") +
                         " is required (url " + url + ")");
  return false;
}

}  // namespace

void WebTextureLoader::Load(const std::string& url, engine::RawImage* rawImage, Completion onSuccess) {
  Loader::Instance()->Load(url, rawImage, std::move(onSuccess));
}

Loader* Loader::Instance() {
  if (Loader* live = _instance.Get()) return live;
  Loader* found = nullptr;
  for (engine::SceneObject* root : engine::SceneObject::Roots()) {
    if ((found = root->GetComponentInChildren<Loader>(false)) != nullptr) break;
  }
  if (!found) found = engine::SceneObject::Create("WebTextureLoader")->AddComponent<Loader>();
  _instance = found;
  return found;
}

void Loader::Load(const std::string& url, engine::RawImage* rawImage, Completion onSuccess) {
  if (auto it = _cache.find(url); it != _cache.end()) {
    if (!HasTargets(url, rawImage, onSuccess)) return;
    rawImage->texture = it->second.get();
    onSuccess(it->second.get());
    return;
  }
  StartRoutine(Download(url, rawImage, std::move(onSuccess)));
}

engine::Routine Loader::Download(std::string url, engine::Handle<engine::RawImage> rawImage, Completion onSuccess) {
  auto request = engine::HttpRequest::Get(url);
  auto handler = std::make_unique<engine::DownloadHandlerTexture>("web texture " + url);
  // Taken before the move: the request holds the handler afterwards, so this pointer is good only
  // while `request` lives in the routine.
  engine::DownloadHandlerTexture* texture = handler.get();
  request->set_download_handler(std::move(handler));
  co_await request->SendWebRequest();
  if (request->result() == engine::HttpResult::ConnectionError) {
    engine::Console::Error("Error: " + request->error());
    co_return;
  }
  // An answer that is no picture (an error status, a body that does not
  // decode) yields no texture. It is shown and reported as it is, but not
  // cached: a later Load of the URL asks the server again.
  std::unique_ptr<engine::Texture2D> picture = texture->TakeTexture();
  engine::Texture2D* shown = picture.get();
  if (picture) {
    // Two Loads of one URL started before either finishes both download it; the second to finish
    // moves the first picture to replaced_ and takes its place.
    std::unique_ptr<engine::Texture2D>& entry = _cache[url];
    if (entry) replaced_.push_back(std::move(entry));
    entry = std::move(picture);
  }
  // The handle is resolved only after the wait because the image may be gone by then. A decoded
  // picture is cached already, so a later Load still finds it.
  if (!HasTargets(url, rawImage.Get(), onSuccess)) co_return;
  rawImage->texture = shown;
  onSuccess(shown);
}

void Loader::OnDestroy() {
  _cache.clear();
  replaced_.clear();
  // Destroying a loader other than the remembered one leaves the handle alone.
  if (_instance.Get() == this) _instance = {};
}

void BindWebTextureClasses() {
  engine::lua::Bind<WebTextureLoader>("WebTextureLoader").Static("Load", &WebTextureLoader::Load);
}
