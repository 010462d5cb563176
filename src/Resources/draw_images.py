#!/usr/bin/env python3
"""Draws the shell's logo and small icons as PNG files (no image library needed).

Run from this folder: python3 draw_images.py
Each picture is a function of (x, y) in unit coordinates that returns an RGBA colour or None;
every pixel is sampled 4 x 4 times for smooth edges.
"""
import math
import struct
import zlib


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(path, size, shade, samples=4):
    px = []
    for j in range(size):
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(samples):
                for si in range(samples):
                    x = (i + (si + 0.5) / samples) / size
                    y = (j + (sj + 0.5) / samples) / size
                    c = shade(x, y)
                    if c:
                        a = c[3] / 255.0
                        acc[0] += c[0] * a
                        acc[1] += c[1] * a
                        acc[2] += c[2] * a
                        acc[3] += a
            n = samples * samples
            alpha = acc[3] / n
            if acc[3] > 0:
                rgb = [int(round(acc[k] / acc[3])) for k in range(3)]
            else:
                rgb = [0, 0, 0]
            px += rgb + [int(round(alpha * 255))]
    write_png(path, size, size, px)


def hexrgb(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


def triangle(p0, p1, p2):
    def inside(x, y):
        def side(a, b):
            return (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0])
        s0, s1, s2 = side(p0, p1), side(p1, p2), side(p2, p0)
        return (s0 >= 0 and s1 >= 0 and s2 >= 0) or (s0 <= 0 and s1 <= 0 and s2 <= 0)
    return inside


def arrow(points, colour="#333333"):
    inside = triangle(*points)
    ink = hexrgb(colour)
    return lambda x, y: ink if inside(x, y) else None


def drop(x, y, cx, cy, r):
    """A water drop: a circle of radius r at (cx, cy) with a point above it."""
    if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
        return True
    tip = cy - 2.1 * r
    if tip <= y <= cy:
        # Half-width shrinks from the circle's tangent line to the tip.
        t = (y - tip) / (cy - tip)
        return abs(x - cx) <= r * 0.92 * math.sin(t * math.pi / 2) ** 1.3
    return False


def logo_tovueq(x, y):
    # Deep teal disc, a white drop, and two waves below it: water and the rock it meets.
    dx, dy = x - 0.5, y - 0.5
    d = math.hypot(dx, dy)
    if d > 0.48:
        return None
    if d > 0.445:
        return hexrgb("#690900")
    if drop(x, y, 0.5, 0.5, 0.17):
        return hexrgb("#ffffff")
    for base in (0.74, 0.82):
        wave = base + 0.018 * math.sin((x - 0.2) * 2 * math.pi * 3)
        if abs(y - wave) < 0.016 and 0.22 < x < 0.78:
            return hexrgb("#d2e0f1")
    top = hexrgb("#2b7a8c")
    bottom = hexrgb("#16465a")
    t = min(max(y, 0.0), 1.0)
    return tuple(int(top[k] * (1 - t) + bottom[k] * t) for k in range(3)) + (255,)


def logo_corvane(x, y):
    # The maker's mark: an open ring in the house red with a dot in its mouth.
    dx, dy = x - 0.5, y - 0.5
    d = math.hypot(dx, dy)
    ang = math.degrees(math.atan2(-dy, dx))
    if 0.30 <= d <= 0.44 and not (-35 <= ang <= 35):
        return hexrgb("#690900")
    if math.hypot(x - 0.80, y - 0.5) <= 0.065:
        return hexrgb("#2b7a8c")
    if d <= 0.18:
        return hexrgb("#46a2da")
    return None


if __name__ == "__main__":
    render("icons/arrow-up-10px.png", 10, arrow(((0.1, 0.75), (0.9, 0.75), (0.5, 0.25))))
    render("icons/arrow-down-10px.png", 10, arrow(((0.1, 0.25), (0.9, 0.25), (0.5, 0.75))))
    render("icons/arrow-right-10px.png", 10, arrow(((0.25, 0.1), (0.25, 0.9), (0.75, 0.5))))
    render("collection/logo-tovueq-icon.png", 200, logo_tovueq)
    render("collection/logo-corvane.png", 200, logo_corvane)
