#include "txd/texture_levels.h"

#include <stb/stb_image_resize.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/messages.h"

namespace {

constexpr int kAlphaChannel = 3;

// The light of each sRGB byte, 0 to 1: the sRGB curve (IEC 61966-2-1), linear below
// 0.04045 and a 2.4 power above. Written out, not computed, so that every platform's
// mipmaps come out the same to the bit, whatever its pow() rounds.
constexpr float kLinearOfByte[256] = {
    0.0f,           0.000303526991f, 0.000607053982f, 0.000910580973f, 0.00121410796f,
    0.00151763496f, 0.00182116195f,  0.00212468882f,  0.00242821593f,  0.0027317428f,
    0.00303526991f, 0.00334653584f,  0.00367650739f,  0.00402471703f,  0.00439144205f,
    0.00477695325f, 0.00518151652f,  0.00560539169f,  0.00604883302f,  0.00651209056f,
    0.00699541019f, 0.00749903219f,  0.00802319311f,  0.00856812578f,  0.00913405884f,
    0.00972121768f, 0.010329823f,    0.0109600937f,   0.0116122449f,   0.012286488f,
    0.0129830325f,  0.0137020834f,   0.0144438436f,   0.0152085144f,   0.0159962941f,
    0.0168073755f,  0.0176419541f,   0.01850022f,     0.0193823613f,   0.0202885624f,
    0.0212190095f,  0.0221738853f,   0.0231533665f,   0.0241576321f,   0.0251868591f,
    0.0262412224f,  0.0273208916f,   0.02842604f,     0.0295568351f,   0.0307134446f,
    0.0318960324f,  0.0331047662f,   0.0343398079f,   0.0356013142f,   0.0368894488f,
    0.0382043719f,  0.0395462364f,   0.0409151986f,   0.0423114114f,   0.043735031f,
    0.045186203f,   0.0466650873f,   0.0481718257f,   0.0497065671f,   0.0512694567f,
    0.0528606474f,  0.054480277f,    0.0561284907f,   0.0578054301f,   0.0595112368f,
    0.0612460524f,  0.0630100146f,   0.064803265f,    0.0666259378f,   0.0684781671f,
    0.0703600943f,  0.0722718537f,   0.0742135718f,   0.0761853829f,   0.078187421f,
    0.0802198201f,  0.0822827071f,   0.0843762085f,   0.0865004584f,   0.0886555836f,
    0.0908417106f,  0.0930589661f,   0.0953074694f,   0.097587347f,    0.0998987257f,
    0.102241732f,   0.104616486f,    0.107023105f,    0.10946171f,     0.111932427f,
    0.114435375f,   0.116970666f,    0.119538426f,    0.122138776f,    0.124771819f,
    0.127437681f,   0.130136475f,    0.13286832f,     0.135633335f,    0.138431609f,
    0.141263291f,   0.144128472f,    0.147027269f,    0.149959788f,    0.152926147f,
    0.155926466f,   0.158960834f,    0.162029371f,    0.165132195f,    0.168269396f,
    0.171441108f,   0.174647406f,    0.177888423f,    0.18116425f,     0.18447499f,
    0.187820777f,   0.191201687f,    0.194617838f,    0.198069319f,    0.20155625f,
    0.205078736f,   0.208636865f,    0.212230757f,    0.215860501f,    0.219526201f,
    0.223227963f,   0.226965874f,    0.230740055f,    0.23455058f,     0.238397568f,
    0.242281124f,   0.246201321f,    0.25015828f,     0.254152089f,    0.258182853f,
    0.262250662f,   0.266355604f,    0.270497799f,    0.274677306f,    0.278894275f,
    0.283148736f,   0.287440836f,    0.291770637f,    0.296138257f,    0.300543785f,
    0.304987311f,   0.309468925f,    0.313988715f,    0.318546772f,    0.323143214f,
    0.327778101f,   0.332451522f,    0.337163627f,    0.341914415f,    0.346704066f,
    0.351532608f,   0.356400132f,    0.361306787f,    0.366252601f,    0.371237695f,
    0.376262128f,   0.38132602f,     0.386429429f,    0.391572475f,    0.396755219f,
    0.401977777f,   0.407240212f,    0.412542611f,    0.417885065f,    0.423267663f,
    0.428690493f,   0.434153646f,    0.439657182f,    0.445201188f,    0.450785786f,
    0.456411034f,   0.462076992f,    0.467783809f,    0.473531485f,    0.479320168f,
    0.48514995f,    0.491020858f,    0.496932983f,    0.502886474f,    0.50888133f,
    0.514917672f,   0.520995557f,    0.527115107f,    0.533276379f,    0.539479494f,
    0.545724452f,   0.55201143f,     0.558340371f,    0.564711511f,    0.571124852f,
    0.577580452f,   0.584078431f,    0.590618849f,    0.597201765f,    0.603827357f,
    0.610495567f,   0.617206573f,    0.623960376f,    0.630757153f,    0.637596846f,
    0.644479692f,   0.651405632f,    0.658374846f,    0.665387273f,    0.672443151f,
    0.679542482f,   0.686685324f,    0.693871737f,    0.701101899f,    0.708375752f,
    0.715693474f,   0.723055124f,    0.730460763f,    0.73791039f,     0.745404184f,
    0.752942204f,   0.760524511f,    0.768151164f,    0.775822222f,    0.783537805f,
    0.791297913f,   0.799102724f,    0.806952238f,    0.814846575f,    0.822785735f,
    0.830769897f,   0.838799f,       0.846873224f,    0.854992628f,    0.863157213f,
    0.871367097f,   0.8796224f,      0.887923121f,    0.896269381f,    0.904661179f,
    0.913098633f,   0.921581864f,    0.930110872f,    0.938685715f,    0.947306514f,
    0.955973327f,   0.964686275f,    0.973445296f,    0.982250571f,    0.991102099f,
    1.0f,
};

// The least 16-bit light (0 to 65535 for 0 to 1) that sRGB writes as byte b + 1, for b = 0
// to 254: the light halfway between two bytes, rounded up.
constexpr uint16_t kByteThresholds[255] = {
    10,    30,    50,    70,    90,    110,   130,   150,   170,   189,   209,   230,   253,
    276,   301,   327,   354,   382,   412,   443,   475,   509,   544,   580,   618,   657,
    698,   740,   783,   828,   875,   923,   972,   1023,  1075,  1129,  1185,  1242,  1300,
    1360,  1422,  1486,  1551,  1617,  1685,  1755,  1827,  1900,  1975,  2052,  2130,  2210,
    2292,  2376,  2461,  2548,  2637,  2727,  2820,  2914,  3010,  3108,  3208,  3309,  3412,
    3518,  3625,  3734,  3844,  3957,  4072,  4188,  4307,  4427,  4550,  4674,  4800,  4928,
    5059,  5191,  5325,  5461,  5599,  5740,  5882,  6026,  6173,  6321,  6471,  6624,  6778,
    6935,  7094,  7255,  7418,  7583,  7750,  7919,  8091,  8265,  8440,  8618,  8798,  8981,
    9165,  9352,  9541,  9732,  9925,  10121, 10318, 10518, 10720, 10925, 11132, 11341, 11552,
    11765, 11981, 12199, 12420, 12643, 12868, 13095, 13325, 13557, 13791, 14028, 14267, 14508,
    14752, 14998, 15247, 15498, 15751, 16007, 16265, 16525, 16788, 17054, 17321, 17592, 17864,
    18139, 18417, 18697, 18980, 19264, 19552, 19842, 20134, 20429, 20727, 21027, 21329, 21634,
    21942, 22252, 22564, 22880, 23197, 23518, 23840, 24166, 24494, 24824, 25158, 25493, 25832,
    26173, 26516, 26862, 27211, 27563, 27917, 28273, 28633, 28995, 29359, 29727, 30097, 30469,
    30845, 31223, 31603, 31987, 32373, 32762, 33153, 33547, 33944, 34344, 34747, 35152, 35560,
    35970, 36384, 36800, 37219, 37640, 38065, 38492, 38922, 39355, 39790, 40229, 40670, 41114,
    41561, 42011, 42463, 42918, 43377, 43838, 44301, 44768, 45238, 45710, 46185, 46663, 47144,
    47628, 48115, 48605, 49097, 49593, 50091, 50592, 51096, 51604, 52114, 52627, 53142, 53661,
    54183, 54708, 55235, 55766, 56300, 56836, 57376, 57918, 58464, 59012, 59564, 60118, 60675,
    61236, 61799, 62366, 62935, 63508, 64083, 64662, 65244,
};

// The sRGB byte of each 16-bit light, made of the thresholds with integers alone.
const std::array<uint8_t, 65536>& byteOfLight() {
    static const std::array<uint8_t, 65536> table = [] {
        std::array<uint8_t, 65536> bytes{};
        uint32_t byte = 0;
        for (uint32_t light = 0; light < bytes.size(); ++light) {
            while (byte < 255 && light >= kByteThresholds[byte]) {
                ++byte;
            }
            bytes[light] = static_cast<uint8_t>(byte);
        }
        return bytes;
    }();
    return table;
}

RgbaImage resampledWith(const RgbaImage& picture, uint32_t width, uint32_t height,
                        stbir_filter filter) {
    RgbaImage result;
    result.width = width;
    result.height = height;
    result.pixels.resize(size_t{width} * height * 4);
    const int done = stbir_resize_uint8_generic(
        picture.pixels.data(), static_cast<int>(picture.width), static_cast<int>(picture.height), 0,
        result.pixels.data(), static_cast<int>(width), static_cast<int>(height), 0, 4,
        kAlphaChannel, 0, STBIR_EDGE_WRAP, filter, STBIR_COLORSPACE_SRGB, nullptr);
    if (done == 0) {
        // Only its working memory can fail it.
        throwMessage(msg::kArrayAllocationFailed, static_cast<unsigned>(width * height));
    }
    return result;
}

}  // namespace

uint32_t nearestPowerOfTwo(uint32_t side) {
    uint32_t lower = 1;
    while (lower * 2 <= side && lower < (1u << 30)) {
        lower *= 2;
    }
    if (lower == side) {
        return side;
    }
    const uint32_t upper = lower * 2;
    return side - lower < upper - side ? lower : upper;
}

RgbaImage resampled(const RgbaImage& picture, uint32_t width, uint32_t height) {
    return resampledWith(picture, width, height, STBIR_FILTER_DEFAULT);
}

RgbaImage nextMipmap(const RgbaImage& level) {
    // Made by hand rather than by the resampler: for a ratio of 2 the box is all there is to
    // filter, and a chain of 512 x 512 takes a fifth of the time the resampler's general
    // path does, which is as long as the DXT encoding of the chain takes.
    const uint32_t width = std::max(1u, level.width / 2);
    const uint32_t height = std::max(1u, level.height / 2);
    const uint32_t across = level.width > 1 ? 2 : 1;  // pixels each one covers, per side
    const uint32_t down = level.height > 1 ? 2 : 1;
    const float covered = static_cast<float>(across * down);
    const std::array<uint8_t, 65536>& toByte = byteOfLight();
    RgbaImage next;
    next.width = width;
    next.height = height;
    next.pixels.resize(size_t{width} * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* out = next.row(y);
        for (uint32_t x = 0; x < width; ++x, out += 4) {
            float weighted[3] = {0, 0, 0};
            float plain[3] = {0, 0, 0};
            uint32_t alpha = 0;
            for (uint32_t dy = 0; dy < down; ++dy) {
                const uint8_t* in = level.row(y * down + dy) + 4 * size_t{x * across};
                for (uint32_t dx = 0; dx < across; ++dx, in += 4) {
                    const auto a = static_cast<float>(in[3]);
                    for (int c = 0; c < 3; ++c) {
                        const float light = kLinearOfByte[in[c]];
                        weighted[c] += light * a;
                        plain[c] += light;
                    }
                    alpha += in[3];
                }
            }
            // Where every pixel is clear, their colours as they are: DXT5 blocks then keep
            // the colour around a cut-out's edge instead of black.
            for (int c = 0; c < 3; ++c) {
                const float light =
                    alpha != 0 ? weighted[c] / static_cast<float>(alpha) : plain[c] / covered;
                out[c] = toByte[static_cast<uint32_t>(std::min(light, 1.0f) * 65535.0f + 0.5f)];
            }
            out[3] = static_cast<uint8_t>((alpha + across * down / 2) / (across * down));
        }
    }
    return next;
}
