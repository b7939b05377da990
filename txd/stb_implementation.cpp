// The implementations of the stb headers that the texture dictionaries use: the pictures'
// decoder (the four formats that texture pictures come in, read from memory so that paths
// go through the file layer of the platform) and their writer (PNG for the pictures that
// other formats take, the four formats for the fixtures), the resampler and the DXT
// encoder. Debian packages them as headers; compiled here, the Windows build needs nothing
// else.
#include <cstring>  // stb_dxt.h uses memcpy and memset without including it

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

#define STB_DXT_IMPLEMENTATION
#include <stb/stb_dxt.h>
