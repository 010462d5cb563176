#!/usr/bin/env python3
"""Draws the file-browser icons of the plots window as 40 px PNG files, with the painter of
../../Resources/draw_images.py.

Run from this folder: python3 draw_icons.py
Each picture is a function of (x, y) in unit coordinates that returns an RGBA colour or None;
every pixel is sampled 4 x 4 times for smooth edges.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources"))
from draw_images import render as render_sized  # noqa: E402

SIZE = 40


def render(path, shade):
    render_sized(path, SIZE, shade)


def box(x, y, x0, y0, x1, y1):
    return x0 <= x <= x1 and y0 <= y <= y1


def ring(x, y, x0, y0, x1, y1, w):
    return box(x, y, x0, y0, x1, y1) and not box(x, y, x0 + w, y0 + w, x1 - w, y1 - w)


EDGE = (120, 90, 30, 255)
BACK = (222, 170, 60, 255)
FRONT = (245, 200, 90, 255)


def folder_closed(x, y):
    if ring(x, y, 0.08, 0.18, 0.45, 0.32, 0.03) or ring(x, y, 0.08, 0.28, 0.92, 0.84, 0.03):
        return EDGE
    if box(x, y, 0.08, 0.18, 0.45, 0.32) or box(x, y, 0.08, 0.28, 0.92, 0.84):
        return FRONT
    return None


def folder_open(x, y):
    # The front leaf leans forward over the back.
    lean = 0.12 * (0.84 - y) / 0.44
    front = box(x - lean, y, 0.14, 0.40, 0.96, 0.84) and y >= 0.40
    if front:
        edge = y > 0.81 or y < 0.43 or x - lean < 0.17 or x - lean > 0.93
        return EDGE if edge else FRONT
    if ring(x, y, 0.08, 0.18, 0.45, 0.32, 0.03) or ring(x, y, 0.08, 0.28, 0.88, 0.84, 0.03):
        return EDGE
    if box(x, y, 0.08, 0.18, 0.45, 0.32) or box(x, y, 0.08, 0.28, 0.88, 0.84):
        return BACK
    return None


def folder_empty(x, y):
    grey = (150, 150, 150, 255)
    if ring(x, y, 0.08, 0.18, 0.45, 0.32, 0.03) or ring(x, y, 0.08, 0.28, 0.92, 0.84, 0.03):
        return grey
    return None


def file_page(x, y):
    edge = (60, 80, 120, 255)
    if x + (1 - y) > 1.55 and box(x, y, 0.62, 0.08, 0.82, 0.28):
        return None  # the folded corner
    if ring(x, y, 0.2, 0.08, 0.82, 0.92, 0.03) or (box(x, y, 0.62, 0.08, 0.65, 0.28)) or box(x, y, 0.62, 0.26, 0.82, 0.29):
        return edge
    if box(x, y, 0.2, 0.08, 0.82, 0.92):
        for k in range(4):
            if box(x, y, 0.3, 0.42 + 0.12 * k, 0.72, 0.45 + 0.12 * k):
                return (120, 140, 180, 255)
        return (250, 250, 255, 255)
    return None


render("folder-40px.png", folder_closed)
render("folder-open-40px.png", folder_open)
render("folder-empty-40px.png", folder_empty)
render("file-40px.png", file_page)
