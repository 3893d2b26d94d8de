// The code of the single-header libraries the front-end uses (tinygltf for models; stb for images,
// the font and its atlas), which the desktop build links from Debian's shared libraries.
#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#include <tiny_gltf.h>
