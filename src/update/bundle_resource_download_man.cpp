/*
 * Looks the downloader up once, in the constructor, and holds it until Shutdown() clears the
 * handle; Update() does no work.
 */
#include "update/bundle_resource_download_man.h"

BundleResourceDownloadMan::BundleResourceDownloadMan() : downloader_(TzDownloader::Instance()) {}

void BundleResourceDownloadMan::Update() {}

void BundleResourceDownloadMan::Shutdown() { downloader_ = nullptr; }
