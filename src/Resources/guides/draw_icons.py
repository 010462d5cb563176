#!/usr/bin/env python3
"""Draws the guide viewer's tool-bar icons as PNG files, with the painter of ../draw_images.py.

Run from this folder: python3 draw_icons.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from draw_images import hexrgb, render, triangle  # noqa: E402

INK = hexrgb("#33414d")
ACCENT = hexrgb("#2b7a8c")
PAPER = hexrgb("#ffffff")


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def magnifier(sign):
    def shade(x, y):
        d = math.hypot(x - 0.42, y - 0.42)
        if segment_distance(x, y, 0.62, 0.62, 0.88, 0.88) < 0.075:
            return INK
        if 0.24 <= d <= 0.32:
            return INK
        if d < 0.24:
            bar = abs(y - 0.42) < 0.045 and abs(x - 0.42) < 0.15
            post = sign == "+" and abs(x - 0.42) < 0.045 and abs(y - 0.42) < 0.15
            return ACCENT if bar or post else PAPER
        return None
    return shade


def page_with_chevron(up):
    def shade(x, y):
        left, right, top, bottom = 0.22, 0.78, 0.08, 0.92
        inside = left <= x <= right and top <= y <= bottom and not (x > 0.62 and y < top + (x - 0.62))
        edge = inside and (x < left + 0.06 or x > right - 0.06 or y < top + 0.06 or y > bottom - 0.06
                           or abs((x - 0.62) - (y - top)) < 0.05)
        fold = 0.62 <= x <= right and top <= y <= 0.24 and (y - top) >= (x - 0.62) - 0.05 and x <= 0.66 + (y - top)
        if edge or (fold and abs(y - 0.24) < 0.05):
            return INK
        if inside:
            cy = 0.58
            tip = cy - 0.12 if up else cy + 0.12
            base = cy + 0.08 if up else cy - 0.08
            if segment_distance(x, y, 0.36, base, 0.5, tip) < 0.05 or segment_distance(x, y, 0.64, base, 0.5, tip) < 0.05:
                return ACCENT
            return PAPER
        return None
    return shade


def arrow(direction):
    # A shaft and a head, pointing left, right, up or down.
    head = {"left": ((0.12, 0.5), (0.5, 0.16), (0.5, 0.84)),
            "right": ((0.88, 0.5), (0.5, 0.16), (0.5, 0.84)),
            "up": ((0.5, 0.12), (0.16, 0.5), (0.84, 0.5)),
            "down": ((0.5, 0.88), (0.16, 0.5), (0.84, 0.5))}[direction]
    inside = triangle(*head)

    def shade(x, y):
        if inside(x, y):
            return ACCENT
        if direction in ("left", "right"):
            shaft = abs(y - 0.5) < 0.12 and (0.45 <= x <= 0.88 if direction == "left" else 0.12 <= x <= 0.55)
        else:
            shaft = abs(x - 0.5) < 0.12 and (0.45 <= y <= 0.88 if direction == "up" else 0.12 <= y <= 0.55)
        return ACCENT if shaft else None
    return shade


if __name__ == "__main__":
    size = 32
    render("images/zoom-in.png", size, magnifier("+"))
    render("images/zoom-out.png", size, magnifier("-"))
    render("images/go-previous-view-page.png", size, page_with_chevron(True))
    render("images/go-next-view-page.png", size, page_with_chevron(False))
    render("images/go-previous-view.png", size, arrow("left"))
    render("images/go-next-view.png", size, arrow("right"))
    render("images/go-up-search.png", size, arrow("up"))
    render("images/go-down-search.png", size, arrow("down"))
