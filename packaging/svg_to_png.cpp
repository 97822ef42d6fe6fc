// svg_to_png: draws an SVG file at a square size in pixels and writes it as a
// PNG, with the same rasteriser the game draws its sprites with. The build uses
// it to make the desktop icons from the one scalable picture.
//
//   svg_to_png icon.svg 256 icon-256.png

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: svg_to_png FILE.svg SIZE OUT.png\n";
    return 2;
  }
  const std::string in = argv[1], out = argv[3];
  char* end = nullptr;
  const long size = std::strtol(argv[2], &end, 10);
  if (!end || *end != '\0' || size < 1 || size > 4096) {
    std::cerr << "svg_to_png: SIZE: expected a number of pixels from 1 to 4096, found '" << argv[2] << "'\n";
    return 2;
  }
  SDL_RWops* rw = SDL_RWFromFile(in.c_str(), "rb");
  if (!rw) {
    std::cerr << "svg_to_png: " << in << ": " << SDL_GetError() << "\n";
    return 1;
  }
  SDL_Surface* picture = IMG_LoadSizedSVG_RW(rw, static_cast<int>(size), static_cast<int>(size));
  SDL_RWclose(rw);
  if (!picture) {
    std::cerr << "svg_to_png: " << in << ": not a drawable SVG: " << IMG_GetError() << "\n";
    return 1;
  }
  const bool ok = IMG_SavePNG(picture, out.c_str()) == 0;
  if (!ok) std::cerr << "svg_to_png: " << out << ": " << IMG_GetError() << "\n";
  SDL_FreeSurface(picture);
  return ok ? 0 : 1;
}
