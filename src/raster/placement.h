#pragma once

namespace duo::raster {

// Where the picture goes in an area of width x height pixels.
struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// The picture in the 4:3 shape a text screen has on a monitor (its rows stretched), as large as
// fits, centred; the rest of the area is the black around it.
PictureRect FitPicture(int width, int height);

}  // namespace duo::raster
