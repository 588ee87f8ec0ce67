/*
 * Fits a centred 4:3 rectangle into an area, or returns an empty one if the area has no size.
 */
#include "raster/placement.h"

namespace duo::raster {
namespace {

constexpr int kAspectWidth = 4;
constexpr int kAspectHeight = 3;

}  // namespace

PictureRect FitPicture(int width, int height) {
  if (width <= 0 || height <= 0) {
    return {};
  }
  PictureRect rect;
  // Cross-multiplying compares the shapes without fractions: 1920 x 1080 gives 5760 > 4320, so the
  // picture is 1440 x 1080 at x = 240.
  if (width * kAspectHeight > height * kAspectWidth) {
    rect.height = height;
    rect.width = height * kAspectWidth / kAspectHeight;
  } else {
    rect.width = width;
    rect.height = width * kAspectHeight / kAspectWidth;
  }
  rect.x = (width - rect.width) / 2;
  rect.y = (height - rect.height) / 2;
  return rect;
}

}  // namespace duo::raster
