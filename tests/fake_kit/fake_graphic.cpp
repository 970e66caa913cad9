// KGraphic of the fake kit: pictures are decoded by the kit's own decoder,
// so they load or fail as they would for players (header-only stand-ins
// excepted, see fake_image_header.h), and every draw is recorded instead of
// shown.
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <map>
#include <tuple>

#include "platform/image_decode.h"
#include "platform/kit.h"
#include "tests/fake_kit/fake_image_header.h"
#include "tests/fake_kit/fake_kit_state.h"

using FakeKit::detail::Get;

// An empty name means nothing is loaded, and every draw that needs the picture is dropped.
struct KGraphic::Impl {
  std::string name;  // "" while nothing is loaded
  int width = 0;
  int height = 0;
};

namespace {

struct LoadResult {
  int width = 0;
  int height = 0;
  std::string error;  // the kit's message text, empty on success
};

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

LoadResult Decode(const std::string& path) {
  const DecodedPicture picture = DecodePictureFile(path);
  if (picture.Ok() || picture.error != kPictureFormatMessage) {
    return {picture.width, picture.height, picture.error};
  }
  const std::string bytes = ReadWholeFile(path);
  // ".tga" anywhere in the path selects the TGA reader; any other path is read as a JPEG.
  const bool tga = path.find(".tga") != std::string::npos;
  const auto stub = tga ? FakeKit::detail::HeaderOnlyTgaSize(bytes)
                        : FakeKit::detail::HeaderOnlyJpegSize(bytes);
  if (stub) return {stub->width, stub->height, ""};
  return {0, 0, picture.error};
}

// Tests load the same pictures over and over; each file is decoded once per
// run (again when it changes on disk).
LoadResult DecodeOnce(const std::string& path) {
  struct stat info {};
  // A missing file never enters the cache and reports the not-found message.
  if (stat(path.c_str(), &info) != 0) return {0, 0, kPictureNotFoundMessage};
  using Key = std::tuple<std::string, off_t, decltype(info.st_mtim.tv_sec), long>;
  static std::map<Key, LoadResult> decoded;
  const Key key{path, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
  // Failures are cached too, so a bad file is also decoded only once while it is unchanged.
  if (auto known = decoded.find(key); known != decoded.end()) return known->second;
  const LoadResult result = Decode(path);
  decoded.emplace(key, result);
  return result;
}

// Tests force a load failure by a suffix of the install-relative name.
bool LoadFails(const std::string& name) {
  for (const std::string& suffix : Get().failingLoads) {
    if (FakeKit::detail::EndsWith(name, suffix)) return true;
  }
  return false;
}

// A release is logged only for a loaded picture, and the picture is then reset to empty, so a
// second release logs nothing.
void Release(KGraphic::Impl& picture) {
  if (!picture.name.empty()) Get().log.releasedImages.push_back(picture.name);
  picture = {};
}

// Fills the fields shared by region draws; callers add the rest, such as angle, zoom and alpha.
FakeKit::DrawCall Region(const KGraphic::Impl& picture, FakeKit::DrawKind kind, float sx1,
                         float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                         bool flipY) {
  FakeKit::DrawCall draw;
  draw.kind = kind;
  draw.image = picture.name;
  draw.sx1 = sx1;
  draw.sy1 = sy1;
  draw.sx2 = sx2;
  draw.sy2 = sy2;
  draw.dx = dx;
  draw.dy = dy;
  draw.flipX = flipX;
  draw.flipY = flipY;
  return draw;
}

}  // namespace

KGraphic::KGraphic() : impl_(new Impl) {}

// Destroying a loaded graphic logs its name as released.
KGraphic::~KGraphic() {
  Release(*impl_);
  delete impl_;
}

bool KGraphic::Load(const char* path, bool, bool, bool) {
  const std::string fullPath = path ? path : "";
  // The install-relative name is what the logs and draws record; the message box records the full
  // path.
  const std::string name = FakeKit::detail::NameInInstall(fullPath);
  const LoadResult result =
      LoadFails(name) ? LoadResult{0, 0, kPictureNotFoundMessage} : DecodeOnce(fullPath);
  // On failure nothing is released or logged as loaded.
  if (!result.error.empty()) {
    Get().log.messageBoxes.emplace_back(fullPath, result.error);
    return false;  // a picture loaded before stays
  }
  // The old picture is released only once the new one has decoded.
  Release(*impl_);
  *impl_ = {name, result.width, result.height};
  Get().log.loadedImages.push_back(name);
  return true;
}

// The filter is a single flag in the log, not a setting of each picture.
void KGraphic::SetFilter(bool linear) { Get().log.linearFilter = linear; }

void KGraphic::DrawRegion(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                          bool flipX, bool flipY) {
  if (impl_->name.empty()) return;
  FakeKit::detail::RecordDraw(
      Region(*impl_, FakeKit::DrawKind::Region, sx1, sy1, sx2, sy2, dx, dy, flipX, flipY));
}

void KGraphic::DrawRegionBlended(float sx1, float sy1, float sx2, float sy2, float dx,
                                 float dy, bool flipX, bool flipY) {
  if (impl_->name.empty()) return;
  FakeKit::detail::RecordDraw(Region(*impl_, FakeKit::DrawKind::RegionBlended, sx1, sy1, sx2,
                                     sy2, dx, dy, flipX, flipY));
}

void KGraphic::DrawRegionFx(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                            float angle, float zoom, float alpha, bool flipX, bool flipY) {
  // A zero zoom or an alpha of zero or less would show nothing, so the draw is not recorded.
  if (impl_->name.empty() || zoom == 0 || alpha <= 0) return;
  FakeKit::DrawCall draw =
      Region(*impl_, FakeKit::DrawKind::RegionFx, sx1, sy1, sx2, sy2, dx, dy, flipX, flipY);
  draw.angle = angle;
  draw.zoom = zoom;
  draw.alpha = alpha;
  FakeKit::detail::RecordDraw(draw);
}

// Needs no loaded picture; the corners go into the source fields and a goes into alpha.
void KGraphic::FillRect(float x1, float y1, float x2, float y2, float r, float g, float b,
                        float a) {
  FakeKit::DrawCall draw;
  draw.kind = FakeKit::DrawKind::FillRect;
  draw.sx1 = x1;
  draw.sy1 = y1;
  draw.sx2 = x2;
  draw.sy2 = y2;
  draw.r = r;
  draw.g = g;
  draw.b = b;
  draw.alpha = a;
  FakeKit::detail::RecordDraw(draw);
}

// Needs a current display; the grab is always named "grab" and is 640 by 480.
bool KGraphic::GrabScreen() {
  if (!KDisplay::Current()) return false;
  Release(*impl_);
  *impl_ = {"grab", 640, 480};
  return true;
}

int KGraphic::Width() const { return impl_->width; }
int KGraphic::Height() const { return impl_->height; }
