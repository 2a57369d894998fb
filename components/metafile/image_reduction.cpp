/*
 * Averages blocks of pixels to make a picture smaller, and adjusts its placement so that it still
 * covers the same area.
 */
#include "components/metafile/image_reduction.h"

CMetaImage ReduceImage(const CMetaImage& image, std::int64_t factorX, std::int64_t factorY)
{
    // A factor of 0 or less becomes 1, which keeps the divisions below from a zero divisor; one
    // beyond the side gives a single pixel.
    factorX = std::clamp<std::int64_t>(factorX, 1, std::max(image.width, 1));
    factorY = std::clamp<std::int64_t>(factorY, 1, std::max(image.height, 1));
    // Rounded up for the partial block: 10 pixels by 4 give 3 columns, of 4, 4 and 2.
    const std::int64_t width = (image.width + factorX - 1) / factorX, height = (image.height + factorY - 1) / factorY;
    CMetaImage reduced{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), {}};
    reduced.pixels.reserve(static_cast<std::size_t>(width * height));
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(width) * 4);
    for (std::int64_t top = 0; top < image.height; top += factorY)
    {
        std::ranges::fill(sums, 0);
        const std::int64_t bottom = std::min<std::int64_t>(top + factorY, image.height);
        for (std::int64_t y = top; y < bottom; ++y)
        {
            const std::uint32_t* row = image.pixels.data() + y * image.width;
            for (std::int64_t x = 0; x < image.width; ++x)
                for (int channel = 0; channel < 4; ++channel)
                    sums[static_cast<std::size_t>(x / factorX * 4 + channel)] += row[x] >> (8 * channel) & 0xFF;
        }
        for (std::int64_t x = 0; x < width; ++x)
        {
            // Premultiplied channels average as they stand.
            const std::uint64_t count =
                (std::min<std::int64_t>(x * factorX + factorX, image.width) - x * factorX) * (bottom - top);
            // Half the count is added to round to the nearest: a sum of 10 over 4 pixels gives 3.
            std::uint32_t pixel = 0;
            for (int channel = 0; channel < 4; ++channel)
                pixel |=
                    static_cast<std::uint32_t>((sums[static_cast<std::size_t>(x * 4 + channel)] + count / 2) / count)
                    << (8 * channel);
            reduced.pixels.push_back(pixel);
        }
    }
    return reduced;
}

// Scales by the real sizes, not the factor: 10 pixels reduced to 3 give 10 / 3, not 4, so both
// grids end at the same edge. `reduced` needs at least one pixel each way.
CAffine PlaceReducedImage(const CAffine& placement, const CMetaImage& whole, const CMetaImage& reduced)
{
    const double scaleX = double(whole.width) / reduced.width, scaleY = double(whole.height) / reduced.height;
    return placement.After({scaleX, 0, 0, scaleY, 0, 0});
}
