#pragma once
// Whether a rendered surface shows in its colour: the 3-D area of a grab can come out blank.

#include <QColor>
#include <QImage>

#include <cstdlib>

// Share of pixels whose hue lies near the colour's and that are clearly coloured.
inline double shareOfHue(const QImage &image, const QColor &colour)
{
    if (image.isNull())
        return 0.0;
    int near = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.hsvSaturation() > 80 && std::abs(c.hsvHue() - colour.hsvHue()) < 15)
                ++near;
        }
    return double(near) / (image.width() * image.height());
}
