"""Procedural pictures for the stock paintings and the stages a restoration goes through.

Each picture is painted from a seed in one of two dozen styles (landscapes, seascapes, night skies,
portraits, still lifes, colour fields, geometric and gestural abstractions). From the finished picture come the canvas a restoration
starts from (dark, yellowed varnish, cracks, stains, scratches) and the canvas the sander leaves
(clean but pale and matte, before the spray brings the colour back). Every stage differs from the
next one in nearly every texel, so that painting one over the other can be measured texel by texel.
"""
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

# Portrait and landscape sizes in texels: 3 x 4 and 4 x 3, enough for the workshop's close view.
PORTRAIT = (240, 320)
LANDSCAPE = (320, 240)


def _rng(seed):
    return np.random.default_rng(seed)


def _lerp(a, b, t):
    return a + (b - a) * t


def _hsv(h, s, v):
    h = (h % 1.0) * 6
    i = int(h)
    f = h - i
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]


def _noise(rng, w, h, octaves=5, base=4):
    """Smooth value noise in [0, 1], summed over octaves."""
    out = np.zeros((h, w))
    amp, total = 1.0, 0.0
    for o in range(octaves):
        n = base * (2 ** o)
        grid = rng.random((n + 1, n + 1))
        img = Image.fromarray((grid * 255).astype(np.uint8)).resize((w, h), Image.BICUBIC)
        out += amp * np.asarray(img, dtype=float) / 255
        total += amp
        amp *= 0.5
    return out / total


def _gradient(w, h, top, bottom):
    t = np.linspace(0, 1, h)[:, None, None]
    return np.broadcast_to(_lerp(np.array(top), np.array(bottom), t), (h, w, 3)).copy()


def _ridge(rng, w, base, rough, amp):
    """A mountain or dune line: heights per column."""
    xs = np.arange(w)
    y = np.full(w, float(base))
    for k in range(1, 6):
        phase = rng.random() * math.tau
        y += amp / k * np.sin(xs / w * math.tau * k * rough + phase)
    return y


def _fill_below(img, line, colour, shade=0.0):
    h, w, _ = img.shape
    ys = np.arange(h)[:, None]
    mask = ys >= line[None, :]
    depth = np.clip((ys - line[None, :]) / (h * 0.5), 0, 1)
    col = np.array(colour)[None, None, :] * (1 - shade * depth[..., None])
    img[mask] = col[mask]


def _disc(img, cx, cy, r, colour, soft=1.5):
    h, w, _ = img.shape
    ys, xs = np.mgrid[0:h, 0:w]
    d = np.sqrt((xs - cx) ** 2 + (ys - cy) ** 2)
    a = np.clip((r - d) / soft, 0, 1)[..., None]
    img[:] = img * (1 - a) + np.array(colour) * a


def _glow(img, cx, cy, r, colour, strength=0.6):
    h, w, _ = img.shape
    ys, xs = np.mgrid[0:h, 0:w]
    d = np.sqrt((xs - cx) ** 2 + (ys - cy) ** 2)
    a = (strength * np.exp(-(d / r) ** 2))[..., None]
    img[:] = img * (1 - a) + np.array(colour) * a


# The styles. Each takes (rng, w, h) and returns an RGB float array in [0, 1].

def mountains(rng, w, h):
    hue = rng.random()
    sky = _gradient(w, h, _hsv(hue + 0.55, 0.45, 0.95), _hsv(hue + 0.05, 0.35, 1.0))
    _glow(sky, w * (0.25 + 0.5 * rng.random()), h * 0.3, w * 0.25, (1, 0.95, 0.8), 0.7)
    for i, depth in enumerate((0.45, 0.58, 0.72, 0.86)):
        line = _ridge(rng, w, h * depth, 1 + i * 0.6, h * (0.12 - 0.02 * i))
        fog = 0.55 - 0.15 * i
        col = np.array(_hsv(hue + 0.6 - 0.05 * i, 0.35 + 0.1 * i, 0.75 - 0.15 * i))
        col = col * (1 - fog) + np.array(_hsv(hue + 0.55, 0.2, 0.95)) * fog
        _fill_below(sky, line, col, 0.3)
    return sky


def seascape(rng, w, h):
    hue = 0.02 + 0.08 * rng.random()
    horizon = h * (0.5 + 0.1 * rng.random())
    img = _gradient(w, h, _hsv(hue + 0.6, 0.5, 0.55), _hsv(hue, 0.7, 1.0))
    sun_x = w * (0.3 + 0.4 * rng.random())
    _disc(img, sun_x, horizon - h * 0.08, w * 0.09, _hsv(hue + 0.08, 0.5, 1.0), 2)
    _glow(img, sun_x, horizon - h * 0.08, w * 0.35, _hsv(hue + 0.05, 0.6, 1.0), 0.5)
    ys = np.arange(h)[:, None]
    sea = ys > horizon
    t = np.clip((ys - horizon) / (h - horizon), 0, 1)
    base = _lerp(np.array(_hsv(hue + 0.55, 0.6, 0.55)), np.array(_hsv(hue + 0.6, 0.7, 0.3)), t[..., None])
    xs = np.arange(w)[None, :]
    waves = 0.5 + 0.5 * np.sin(xs * 0.25 + np.sin(ys * 0.9) * 2 + ys * 0.4)
    glitter = np.exp(-((xs - sun_x) / (w * 0.08 + (ys - horizon) * 0.4)) ** 2) * waves
    sea_col = base + glitter[..., None] * np.array(_hsv(hue + 0.08, 0.5, 1.0)) * 0.8
    img[np.broadcast_to(sea, (h, w))] = np.clip(sea_col, 0, 1)[np.broadcast_to(sea, (h, w))]
    return img


def starry(rng, w, h):
    img = _gradient(w, h, (0.05, 0.08, 0.25), (0.15, 0.25, 0.5))
    n = _noise(rng, w, h, 4, 3)
    ys, xs = np.mgrid[0:h, 0:w]
    swirl = 0.5 + 0.5 * np.sin((xs + ys * 0.5) / 9 + n * 12)
    img += (swirl[..., None] * np.array((0.15, 0.2, 0.35)))
    for _ in range(int(10 + rng.random() * 8)):
        x, y = rng.random() * w, rng.random() * h * 0.6
        _glow(img, x, y, 4 + rng.random() * 6, (1, 0.95, 0.6), 0.9)
    _disc(img, w * 0.8, h * 0.15, w * 0.07, (1, 0.9, 0.5), 2)
    _glow(img, w * 0.8, h * 0.15, w * 0.2, (1, 0.85, 0.4), 0.4)
    line = _ridge(rng, w, h * 0.78, 1.2, h * 0.06)
    _fill_below(img, line, (0.08, 0.15, 0.1), 0.5)
    # A dark cypress on the left.
    cx = w * (0.15 + 0.1 * rng.random())
    tree = (np.abs(xs - cx + np.sin(ys / 6) * 2) < (ys - h * 0.2) * 0.09) & (ys > h * 0.2)
    img[tree] = (0.05, 0.12, 0.07)
    return np.clip(img, 0, 1)


def colour_fields(rng, w, h):
    hue = rng.random()
    img = np.zeros((h, w, 3)) + np.array(_hsv(hue, 0.7, 0.55))
    n = _noise(rng, w, h, 5, 6)
    bands = [(0.08, 0.42), (0.5, 0.68), (0.74, 0.92)]
    for i, (a, b) in enumerate(bands):
        col = np.array(_hsv(hue + (0.08 + 0.1 * rng.random()) * (i - 1), 0.75, 0.9 - 0.15 * i))
        ys, xs = np.mgrid[0:h, 0:w]
        inside = (ys > h * a) & (ys < h * b) & (xs > w * 0.08) & (xs < w * 0.92)
        m = Image.fromarray((inside * 255).astype(np.uint8)).filter(ImageFilter.GaussianBlur(4))
        m = (np.asarray(m, dtype=float) / 255)[..., None]
        img = img * (1 - m) + (col * (0.85 + 0.3 * n[..., None])) * m
    return np.clip(img, 0, 1)


def grid_abstract(rng, w, h):
    img = np.ones((h, w, 3)) * 0.95
    pil = Image.fromarray((img * 255).astype(np.uint8))
    d = ImageDraw.Draw(pil)
    colours = [(220, 40, 40), (30, 70, 180), (245, 205, 40), (245, 245, 240), (245, 245, 240)]
    xs = sorted(set([0, w] + [int(rng.integers(15, w - 15)) for _ in range(3)]))
    ys = sorted(set([0, h] + [int(rng.integers(15, h - 15)) for _ in range(4)]))
    for i in range(len(xs) - 1):
        for j in range(len(ys) - 1):
            c = colours[int(rng.integers(0, len(colours)))]
            d.rectangle([xs[i], ys[j], xs[i + 1], ys[j + 1]], fill=c)
    for x in xs[1:-1]:
        d.rectangle([x - 3, 0, x + 3, h], fill=(20, 20, 25))
    for y in ys[1:-1]:
        d.rectangle([0, y - 3, w, y + 3], fill=(20, 20, 25))
    return np.asarray(pil, dtype=float) / 255


def circles(rng, w, h):
    hue = rng.random()
    img = _gradient(w, h, _hsv(hue, 0.25, 0.95), _hsv(hue + 0.1, 0.35, 0.85))
    for _ in range(9):
        r = w * (0.05 + 0.18 * rng.random())
        cx, cy = rng.random() * w, rng.random() * h
        ring = np.array(_hsv(hue + rng.random(), 0.8, 0.85))
        core = np.array(_hsv(hue + rng.random(), 0.7, 0.95))
        _disc(img, cx, cy, r, ring * 0.6, 1.5)
        _disc(img, cx, cy, r * 0.85, ring, 1.5)
        _disc(img, cx, cy, r * 0.45, core, 1.5)
    pil = Image.fromarray((img * 255).astype(np.uint8))
    d = ImageDraw.Draw(pil)
    for _ in range(6):
        pts = [(rng.random() * w, rng.random() * h) for _ in range(2)]
        d.line(pts, fill=(30, 30, 40), width=2)
    return np.asarray(pil, dtype=float) / 255


def meadow(rng, w, h):
    hue = 0.55 + 0.05 * rng.random()
    img = _gradient(w, h, _hsv(hue, 0.5, 0.95), _hsv(hue - 0.05, 0.2, 1.0))
    n = _noise(rng, w, h, 3, 2)
    for _ in range(4):
        _glow(img, rng.random() * w, rng.random() * h * 0.35, w * 0.12, (1, 1, 1), 0.7)
    line = _ridge(rng, w, h * 0.55, 0.8, h * 0.04)
    _fill_below(img, line, (0.35, 0.62, 0.25), 0.45)
    pil = Image.fromarray((np.clip(img, 0, 1) * 255).astype(np.uint8))
    d = ImageDraw.Draw(pil)
    flower_hue = rng.random()
    for _ in range(380):
        x = rng.random() * w
        y = line[min(int(x), w - 1)] + rng.random() ** 0.7 * (h - line[min(int(x), w - 1)])
        s = 1 + (y / h) * 3
        c = tuple(int(255 * v) for v in _hsv(flower_hue + 0.15 * rng.standard_normal(), 0.75, 1.0))
        d.ellipse([x - s, y - s, x + s, y + s], fill=c)
    return np.asarray(pil, dtype=float) / 255 * (0.9 + 0.1 * n[..., None])


def forest(rng, w, h):
    hue = 0.3 + 0.1 * rng.random()
    img = _gradient(w, h, (0.85, 0.9, 0.95), _hsv(hue, 0.2, 0.9))
    pil = Image.fromarray((img * 255).astype(np.uint8))
    for layer in range(4):
        d = ImageDraw.Draw(pil)
        v = 0.75 - 0.17 * layer
        base_y = h * (0.55 + 0.12 * layer)
        c = tuple(int(255 * x) for x in _hsv(hue + 0.02 * layer, 0.35 + 0.15 * layer, v))
        for _ in range(14):
            x = rng.random() * w
            th = h * (0.25 + 0.15 * rng.random())
            tw = th * 0.35
            d.polygon([(x, base_y - th), (x - tw / 2, base_y), (x + tw / 2, base_y)], fill=c)
        d.rectangle([0, base_y, w, h], fill=c)
        pil = Image.blend(pil, pil.filter(ImageFilter.GaussianBlur(1.5 - 0.4 * layer)), 0.5)
    return np.asarray(pil, dtype=float) / 255


def dunes(rng, w, h):
    img = _gradient(w, h, (0.1, 0.1, 0.3), (0.85, 0.45, 0.35))
    _disc(img, w * (0.3 + 0.4 * rng.random()), h * 0.22, w * 0.08, (1, 0.97, 0.85), 2)
    for i, depth in enumerate((0.55, 0.65, 0.78, 0.9)):
        line = _ridge(rng, w, h * depth, 0.6 + 0.3 * i, h * 0.05)
        col = _hsv(0.07 - 0.01 * i, 0.55 + 0.08 * i, 0.85 - 0.12 * i)
        _fill_below(img, line, col, 0.35)
    return img


def skyline(rng, w, h):
    img = _gradient(w, h, (0.08, 0.05, 0.2), (0.55, 0.25, 0.4))
    pil = Image.fromarray((img * 255).astype(np.uint8))
    d = ImageDraw.Draw(pil)
    x = 0
    while x < w:
        bw = int(rng.integers(12, 30))
        bh = h * (0.25 + 0.45 * rng.random())
        shade = int(20 + 25 * rng.random())
        d.rectangle([x, h - bh, x + bw, h], fill=(shade, shade, shade + 20))
        for wy in range(int(h - bh + 6), h - 4, 8):
            for wx in range(x + 3, x + bw - 3, 6):
                if rng.random() < 0.45:
                    d.rectangle([wx, wy, wx + 2, wy + 3], fill=(255, 215, 120))
        x += bw + int(rng.integers(0, 4))
    arr = np.asarray(pil, dtype=float) / 255
    _disc(arr, w * 0.75, h * 0.18, w * 0.06, (1, 0.95, 0.85), 2)
    return arr


def lilies(rng, w, h):
    hue = 0.45 + 0.1 * rng.random()
    n = _noise(rng, w, h, 5, 3)
    img = np.zeros((h, w, 3))
    img[:] = _lerp(np.array(_hsv(hue, 0.5, 0.35)), np.array(_hsv(hue + 0.1, 0.4, 0.75)), n[..., None])
    ys, xs = np.mgrid[0:h, 0:w]
    img += (0.08 * np.sin(ys / 3 + n * 10))[..., None]
    for _ in range(22):
        cx, cy = rng.random() * w, rng.random() * h
        r = 6 + 12 * rng.random()
        _disc(img, cx, cy, r, _hsv(0.3 + 0.08 * rng.random(), 0.6, 0.5 + 0.2 * rng.random()), 2)
        if rng.random() < 0.5:
            _disc(img, cx + r * 0.2, cy - r * 0.2, r * 0.35, _hsv(0.93 + 0.05 * rng.random(), 0.4, 1.0), 1.5)
    return np.clip(img, 0, 1)


def aurora(rng, w, h):
    img = _gradient(w, h, (0.02, 0.03, 0.1), (0.05, 0.12, 0.2))
    ys, xs = np.mgrid[0:h, 0:w]
    for k in range(3):
        centre = h * (0.25 + 0.12 * k) + h * 0.08 * np.sin(xs / w * math.tau * (1 + k) + rng.random() * 6)
        band = np.exp(-((ys - centre) / (h * 0.05)) ** 2) * (0.6 + 0.4 * np.sin(xs / 5 + k))
        col = np.array(_hsv(0.35 + 0.15 * k + 0.05 * rng.random(), 0.7, 1.0))
        img += band[..., None] * col * 0.8
    for _ in range(60):
        x, y = int(rng.random() * w), int(rng.random() * h * 0.7)
        img[y, x] = (1, 1, 1)
    line = _ridge(rng, w, h * 0.82, 1.5, h * 0.04)
    _fill_below(img, line, (0.85, 0.9, 0.95), 0.5)
    return np.clip(img, 0, 1)


def shards(rng, w, h):
    """Cubist facets: each texel takes the colour of its nearest seed point."""
    hue = rng.random()
    pts = rng.random((28, 2)) * (w, h)
    ys, xs = np.mgrid[0:h, 0:w]
    d = (xs[..., None] - pts[:, 0]) ** 2 + (ys[..., None] - pts[:, 1]) ** 2
    nearest = np.argmin(d, axis=2)
    palette = np.array([_hsv(hue + 0.25 * rng.standard_normal(), 0.4 + 0.4 * rng.random(),
                             0.45 + 0.5 * rng.random()) for _ in pts])
    img = palette[nearest]
    shade = np.sqrt(np.take_along_axis(d, nearest[..., None], 2)[..., 0]) / (w * 0.25)
    img *= (1 - 0.3 * np.clip(shade, 0, 1))[..., None]
    edge = np.sort(d, axis=2)
    lines = (np.sqrt(edge[..., 1]) - np.sqrt(edge[..., 0])) < 1.2
    img[lines] = (0.12, 0.1, 0.1)
    return img


def still_life(rng, w, h):
    hue = rng.random()
    img = _gradient(w, h, _hsv(hue, 0.3, 0.4), _hsv(hue, 0.35, 0.25))
    table_y = h * 0.68
    img[int(table_y):] = _hsv(0.07, 0.5, 0.45)
    cx = w * 0.5
    # The vase.
    ys, xs = np.mgrid[0:h, 0:w]
    t = (ys - h * 0.42) / (table_y - h * 0.42)
    width = w * (0.08 + 0.1 * np.sin(np.clip(t, 0, 1) * math.pi))
    vase = (np.abs(xs - cx) < width) & (t >= 0) & (t <= 1)
    img[vase] = np.array(_hsv(hue + 0.5, 0.6, 0.7)) * (1 - 0.4 * np.abs(xs - cx) / w * 4)[vase][:, None]
    for _ in range(11):
        fx = cx + w * 0.22 * rng.standard_normal() * 0.8
        fy = h * (0.2 + 0.18 * rng.random())
        r = w * (0.05 + 0.04 * rng.random())
        _disc(img, fx, fy, r, _hsv(rng.random(), 0.75, 0.95), 2)
        _disc(img, fx, fy, r * 0.3, (0.95, 0.85, 0.3), 1.5)
    for _ in range(3):
        _disc(img, w * (0.2 + 0.6 * rng.random()), table_y + h * 0.08, w * 0.06, _hsv(0.08 * rng.random(), 0.8, 0.85))
    return np.clip(img, 0, 1)


def rolling_hills(rng, w, h):
    """Green hills one behind the other under a summer sky, a pale road winding down the front."""
    img = _gradient(w, h, (0.45, 0.7, 0.95), (0.9, 0.93, 0.9))
    hue = 0.22 + 0.06 * rng.random()
    for i, depth in enumerate((0.42, 0.52, 0.64, 0.78)):
        line = _ridge(rng, w, h * depth, 0.5 + 0.25 * i, h * 0.05)
        _fill_below(img, line, _hsv(hue + 0.03 * i, 0.45 + 0.1 * i, 0.85 - 0.12 * i), 0.25)
    ys, xs = np.mgrid[0:h, 0:w]
    t = np.clip((ys - h * 0.6) / (h * 0.4), 0, 1)
    centre = w * (0.5 + 0.25 * np.sin(t * 5 + rng.random() * 3))
    road = (np.abs(xs - centre) < 2 + t * w * 0.08) & (ys > h * 0.6)
    img[road] = (0.88, 0.8, 0.62)
    for _ in range(5):
        _glow(img, rng.random() * w, h * (0.08 + 0.15 * rng.random()), w * 0.1, (1, 1, 1), 0.6)
    return img


def op_art(rng, w, h):
    """Rings of colour round two centres, the bands bending where the two fields meet."""
    hue = rng.random()
    ys, xs = np.mgrid[0:h, 0:w]
    c1 = (w * (0.3 + 0.1 * rng.random()), h * 0.35)
    c2 = (w * (0.7 - 0.1 * rng.random()), h * 0.7)
    d1 = np.sqrt((xs - c1[0]) ** 2 + (ys - c1[1]) ** 2)
    d2 = np.sqrt((xs - c2[0]) ** 2 + (ys - c2[1]) ** 2)
    bands = np.floor((np.minimum(d1, d2) + 4 * np.sin(xs / 11)) / 9).astype(int)
    palette = np.array([_hsv(hue + 0.12 * k, 0.65, 0.95 - 0.25 * (k % 2)) for k in range(6)])
    return palette[bands % 6]


def portrait(rng, w, h):
    """A sitter in three-quarter light: shoulders in a dark coat, an oval face, hair and a plain ground."""
    hue = rng.random()
    img = _gradient(w, h, _hsv(hue, 0.35, 0.45), _hsv(hue + 0.05, 0.45, 0.22))
    _glow(img, w * 0.3, h * 0.3, w * 0.5, _hsv(hue, 0.2, 0.75), 0.45)
    cx = w * (0.47 + 0.06 * rng.random())
    coat = np.array(_hsv(rng.random(), 0.5, 0.25 + 0.2 * rng.random()))
    skin = np.array(_hsv(0.05 + 0.03 * rng.random(), 0.3 + 0.25 * rng.random(), 0.55 + 0.4 * rng.random()))
    hair = np.array(_hsv(0.07 + 0.05 * rng.random(), 0.5, 0.1 + 0.45 * rng.random() ** 2))
    ys, xs = np.mgrid[0:h, 0:w]
    shoulders = ((xs - cx) / (w * 0.48)) ** 2 + ((ys - h * 1.02) / (h * 0.38)) ** 2 < 1
    img[shoulders] = coat * (1 - 0.35 * np.clip((xs[shoulders] - cx) / w * 2, 0, 1))[:, None]
    if rng.random() < 0.5:  # a white collar
        collar = shoulders & (np.abs(xs - cx) < w * 0.12 + (ys - h * 0.66) * 0.3) & (ys < h * 0.78)
        img[collar] = (0.92, 0.9, 0.84)
    neck = (np.abs(xs - cx) < w * 0.07) & (ys > h * 0.45) & (ys < h * 0.68)
    img[neck] = skin * 0.8
    fy, fw, fh = h * 0.4, w * 0.17, h * 0.17
    face = ((xs - cx) / fw) ** 2 + ((ys - fy) / fh) ** 2
    lit = np.clip(1.05 - 0.45 * (xs - cx + fw * 0.6) / (fw * 2), 0.6, 1.05)
    img[face < 1] = (skin[None, :] * lit[face < 1][:, None])
    top = (((xs - cx) / (fw * 1.15)) ** 2 + ((ys - fy + fh * 0.25) / (fh * 1.05)) ** 2 < 1) & (ys < fy - fh * 0.35)
    img[top] = hair
    if rng.random() < 0.5:  # long hair down the sides
        sides = (((xs - cx) / (fw * 1.3)) ** 2 + ((ys - fy - fh * 0.3) / (fh * 1.5)) ** 2 < 1) & (face >= 1) & \
            (ys > fy - fh * 0.5) & ~((np.abs(xs - cx) < fw * 0.9) & (ys > fy + fh * 0.6))
        img[sides] = hair * 0.9
    for ex in (-0.4, 0.4):
        _disc(img, cx + fw * ex, fy - fh * 0.05, w * 0.018, (0.12, 0.08, 0.06), 1.2)
    _disc(img, cx, fy + fh * 0.55, w * 0.03, skin * 0.6 + np.array((0.25, 0.0, 0.0)), 1.5)
    return np.clip(img, 0, 1)


def fruit_bowl(rng, w, h):
    """Apples, lemons and grapes in a bowl on a draped table."""
    hue = rng.random()
    img = _gradient(w, h, _hsv(hue, 0.25, 0.35), _hsv(hue, 0.3, 0.2))
    table_y = h * (0.6 + 0.06 * rng.random())
    ys, xs = np.mgrid[0:h, 0:w]
    cloth = np.array(_hsv(hue + 0.5, 0.25, 0.85))
    below = ys >= table_y
    folds = 0.85 + 0.15 * np.sin(xs / w * 18 + ys / h * 3)
    img[below] = (cloth[None, :] * folds[below][:, None])
    bowl_c = np.array(_hsv(0.08 + 0.5 * rng.random(), 0.5, 0.6))
    bowl = (((xs - w / 2) / (w * 0.34)) ** 2 + ((ys - table_y + h * 0.02) / (h * 0.12)) ** 2 < 1) & \
        (ys > table_y - h * 0.06)
    fruit = [((0.0, 0.9), 0.11), ((0.15, 0.12), 0.1), ((0.55, 0.95), 0.09), ((0.3, 0.9), 0.08)]
    for k in range(7):
        (hh, ss), r = fruit[int(rng.integers(0, len(fruit)))]
        fx = w * (0.3 + 0.4 * rng.random())
        fy = table_y - h * (0.07 + 0.08 * rng.random())
        col = np.array(_hsv(hh + 0.03 * rng.standard_normal(), ss if ss > 0.5 else 0.85, 0.85))
        _disc(img, fx, fy, w * r, col * 0.7, 2)
        _disc(img, fx - w * r * 0.2, fy - w * r * 0.2, w * r * 0.75, col, 2)
        _glow(img, fx - w * r * 0.35, fy - w * r * 0.35, w * r * 0.25, (1, 1, 0.95), 0.6)
    img[bowl] = bowl_c * (0.7 + 0.4 * np.clip(1 - np.abs(xs[bowl] - w * 0.42) / (w * 0.4), 0, 1))[:, None]
    return np.clip(img, 0, 1)


def sunflowers(rng, w, h):
    """Big yellow heads on a blue ground, the stems crossing."""
    img = _gradient(w, h, _hsv(0.58 + 0.05 * rng.random(), 0.55, 0.7), _hsv(0.6, 0.6, 0.45))
    pil = Image.fromarray((img * 255).astype(np.uint8))
    d = ImageDraw.Draw(pil)
    heads = [(w * (0.2 + 0.6 * rng.random()), h * (0.15 + 0.45 * rng.random()), w * (0.08 + 0.07 * rng.random()))
             for _ in range(5)]
    for x, y, r in heads:
        d.line([(x, y), (w * 0.5 + (x - w * 0.5) * 0.2, h)], fill=(60, 110, 40), width=max(2, int(r * 0.18)))
    for x, y, r in heads:
        for k in range(16):
            a = k / 16 * math.tau + rng.random() * 0.2
            px, py = x + math.cos(a) * r * 1.05, y + math.sin(a) * r * 1.05
            d.ellipse([px - r * 0.35, py - r * 0.35, px + r * 0.35, py + r * 0.35], fill=(250, 200, 40))
        d.ellipse([x - r * 0.7, y - r * 0.7, x + r * 0.7, y + r * 0.7], fill=(110, 65, 25))
        d.ellipse([x - r * 0.4, y - r * 0.4, x + r * 0.3, y + r * 0.3], fill=(140, 85, 30))
    return np.asarray(pil, dtype=float) / 255


def lighthouse(rng, w, h):
    """A striped tower on a rock against an evening sky, the beam reaching out over the sea."""
    img = _gradient(w, h, _hsv(0.62, 0.5, 0.45), _hsv(0.05 + 0.05 * rng.random(), 0.55, 0.95))
    horizon = h * 0.66
    ys, xs = np.mgrid[0:h, 0:w]
    sea = ys > horizon
    img[sea] = (np.array(_hsv(0.58, 0.6, 0.45)) * (0.8 + 0.2 * np.sin(xs / 4 + ys * 0.7))[..., None])[sea]
    tx = w * (0.3 + 0.4 * rng.random())
    rock = ((xs - tx) / (w * 0.28)) ** 2 + ((ys - h * 0.78) / (h * 0.14)) ** 2 < 1
    img[rock] = (0.25, 0.22, 0.2)
    top, base = h * 0.3, h * 0.7
    t = (ys - top) / (base - top)
    tower = (np.abs(xs - tx) < w * (0.045 + 0.03 * t)) & (t >= 0) & (t <= 1)
    stripes = (np.floor(t * 5) % 2 == 0)
    img[tower & stripes] = (0.85, 0.15, 0.12)
    img[tower & ~stripes] = (0.95, 0.95, 0.92)
    _disc(img, tx, top - h * 0.02, w * 0.05, (1, 0.95, 0.6), 1.5)
    side = 1 if tx < w / 2 else -1
    beam = (np.abs(ys - (top - h * 0.02) - (xs - tx) * 0.12 * side) < np.abs(xs - tx) * 0.15) & ((xs - tx) * side > 0)
    img[beam] = img[beam] * 0.5 + np.array((1, 0.95, 0.7)) * 0.5
    return np.clip(img, 0, 1)


def strokes(rng, w, h):
    """Gestural abstraction: broad bars of colour laid over each other at angles."""
    hue = rng.random()
    img = np.ones((h, w, 3)) * np.array(_hsv(hue, 0.12, 0.93))
    pil = Image.fromarray((img * 255).astype(np.uint8))
    d = ImageDraw.Draw(pil, "RGBA")
    for _ in range(18):
        c = tuple(int(255 * v) for v in _hsv(hue + 0.35 * rng.standard_normal(), 0.7, 0.4 + 0.55 * rng.random()))
        x, y = rng.random() * w, rng.random() * h
        a = rng.random() * math.pi
        l, t = w * (0.3 + 0.5 * rng.random()), int(w * (0.03 + 0.07 * rng.random()))
        d.line([(x - math.cos(a) * l / 2, y - math.sin(a) * l / 2), (x + math.cos(a) * l / 2, y + math.sin(a) * l / 2)],
               fill=c + (210,), width=t)
    return np.asarray(pil, dtype=float) / 255


def village(rng, w, h):
    """Houses with red roofs on a hillside, a church tower among them."""
    img = _gradient(w, h, (0.55, 0.75, 0.95), (0.95, 0.92, 0.85))
    line = _ridge(rng, w, h * 0.5, 0.7, h * 0.05)
    _fill_below(img, line, _hsv(0.25, 0.45, 0.65), 0.3)
    pil = Image.fromarray((np.clip(img, 0, 1) * 255).astype(np.uint8))
    d = ImageDraw.Draw(pil)
    houses = sorted([(rng.random() * w, h * (0.55 + 0.35 * rng.random())) for _ in range(11)], key=lambda p: p[1])
    for k, (x, y) in enumerate(houses):
        s = w * (0.06 + 0.06 * (y / h))
        wall = tuple(int(255 * v) for v in _hsv(0.1 + 0.05 * rng.random(), 0.15 + 0.2 * rng.random(), 0.95))
        d.rectangle([x - s, y - s, x + s, y + s * 0.6], fill=wall)
        d.polygon([(x - s * 1.2, y - s), (x, y - s * 2), (x + s * 1.2, y - s)], fill=(170, 60, 45))
        d.rectangle([x - s * 0.2, y - s * 0.1, x + s * 0.2, y + s * 0.6], fill=(90, 60, 40))
        if k == 3:
            d.rectangle([x + s * 1.3, y - s * 3.5, x + s * 1.9, y + s * 0.6], fill=wall)
            d.polygon([(x + s * 1.2, y - s * 3.5), (x + s * 1.6, y - s * 4.8), (x + s * 2.0, y - s * 3.5)],
                      fill=(70, 90, 110))
    return np.asarray(pil, dtype=float) / 255


def waves(rng, w, h):
    """A great wave curling over, foam at its crest, a pale mountain far behind."""
    img = _gradient(w, h, (0.93, 0.88, 0.78), (0.85, 0.8, 0.7))
    _disc(img, w * 0.65, h * 0.55, w * 0.12, (0.8, 0.78, 0.76), 1.5)
    ys, xs = np.mgrid[0:h, 0:w]
    phase = rng.random() * 3
    for k in range(4):
        crest = h * (0.45 + 0.12 * k) + h * 0.12 * np.sin(xs / w * math.tau * (0.7 + 0.2 * k) + phase + k)
        band = ys > crest
        col = np.array(_hsv(0.6, 0.7 - 0.1 * k, 0.35 + 0.12 * k))
        img[band] = col * (0.85 + 0.15 * np.sin(ys[band] / 3.0 + xs[band] / 7.0))[:, None]
        foam = np.abs(ys - crest) < 2.5
        img[foam] = (0.97, 0.97, 0.95)
    return np.clip(img, 0, 1)


def nocturne(rng, w, h):
    """A river at night under a lamp-lit bridge, reflections breaking on the water."""
    img = _gradient(w, h, (0.05, 0.07, 0.18), (0.15, 0.2, 0.32))
    horizon = h * 0.6
    ys, xs = np.mgrid[0:h, 0:w]
    arch = (ys > horizon - h * 0.18) & (ys < horizon) & \
        ~(((xs % (w / 3)) - w / 6) ** 2 / (w / 7) ** 2 + (ys - horizon) ** 2 / (h * 0.12) ** 2 < 1)
    img[arch] = (0.12, 0.11, 0.14)
    lamps = [w * (k + 0.5) / 6 for k in range(6)]
    for lx in lamps:
        _glow(img, lx, horizon - h * 0.2, w * 0.04, (1, 0.85, 0.45), 0.9)
        for k in range(8):
            ry = horizon + h * 0.03 + k * h * 0.045
            wob = np.sin(k * 2.1 + lx) * w * 0.015
            _glow(img, lx + wob, ry, w * 0.02, (1, 0.8, 0.4), 0.5 - 0.05 * k)
    _disc(img, w * (0.2 + 0.6 * rng.random()), h * 0.15, w * 0.05, (0.95, 0.95, 0.85), 2)
    return np.clip(img, 0, 1)


def harbour(rng, w, h):
    """Sailing boats with white sails at a quay, the water mirroring them."""
    img = _gradient(w, h, (0.6, 0.8, 0.95), (0.95, 0.9, 0.8))
    horizon = h * 0.62
    ys, xs = np.mgrid[0:h, 0:w]
    img[ys > horizon] = (np.array((0.2, 0.45, 0.6)) * (0.85 + 0.15 * np.sin(xs / 5 + ys))[..., None])[ys > horizon]
    pil = Image.fromarray((np.clip(img, 0, 1) * 255).astype(np.uint8))
    d = ImageDraw.Draw(pil)
    for k in range(4):
        x = w * (0.15 + 0.22 * k + 0.05 * rng.random())
        s = w * (0.06 + 0.03 * rng.random())
        hull = tuple(int(255 * v) for v in _hsv(rng.random(), 0.6, 0.6))
        d.polygon([(x - s * 1.4, horizon - s * 0.1), (x + s * 1.4, horizon - s * 0.1), (x + s, horizon + s * 0.4),
                   (x - s, horizon + s * 0.4)], fill=hull)
        d.line([(x, horizon - s * 3.5), (x, horizon)], fill=(60, 45, 35), width=2)
        d.polygon([(x + 2, horizon - s * 3.3), (x + 2, horizon - s * 0.4), (x + s * 1.3, horizon - s * 0.4)],
                  fill=(250, 248, 240))
        d.polygon([(x - 2, horizon - s * 2.6), (x - 2, horizon - s * 0.4), (x - s * 0.9, horizon - s * 0.4)],
                  fill=(235, 230, 220))
        for r in range(5):  # the reflection, broken by ripples
            yy = horizon + s * 0.5 + r * s * 0.35
            d.line([(x - s * 0.8 + r * 2, yy), (x + s * 0.8 - r * 2, yy)], fill=(230, 230, 225), width=1)
    d.rectangle([0, horizon + h * 0.25, w, h], fill=(150, 120, 90))
    return np.asarray(pil, dtype=float) / 255


STYLES = [mountains, seascape, starry, colour_fields, grid_abstract, circles, meadow, forest, dunes,
          skyline, lilies, aurora, shards, still_life, rolling_hills, op_art, portrait, fruit_bowl, sunflowers,
          lighthouse, strokes, village, waves, nocturne, harbour]


def _painterly(img, rng):
    """Brush texture and canvas weave so that every picture looks painted."""
    h, w, _ = img.shape
    n = _noise(rng, w, h, 3, 24)
    ys, xs = np.mgrid[0:h, 0:w]
    weave = 0.015 * (np.sin(xs * 2.2) + np.sin(ys * 2.2))
    strokes = 0.06 * (n - 0.5)
    img = img * (1 + strokes[..., None]) + weave[..., None]
    return np.clip(img, 0, 1)


def paint(style_index, seed, size):
    rng = _rng(seed)
    w, h = size
    img = STYLES[style_index % len(STYLES)](rng, w, h)
    return _painterly(np.asarray(img, dtype=float), rng)


def sanded(final, seed):
    """The canvas once the old varnish is sanded off: pale, grey-washed and matte."""
    rng = _rng(seed + 101)
    h, w, _ = final.shape
    grey = final.mean(axis=2, keepdims=True)
    pale = final * 0.35 + grey * 0.25 + 0.4 * np.array((0.93, 0.9, 0.84))
    grain = 0.04 * (_noise(rng, w, h, 2, 48) - 0.5)
    return _separate(np.clip(pale + grain[..., None], 0, 1), final)


def damaged(final, seed):
    """The canvas as it arrives: darkened, yellowed varnish, stains, cracks and scratches."""
    rng = _rng(seed + 202)
    h, w, _ = final.shape
    varnish = np.array((0.55, 0.42, 0.2))
    img = final * 0.5 + varnish * 0.3
    n = _noise(rng, w, h, 4, 3)
    img *= (0.75 + 0.35 * n)[..., None]
    pil = Image.fromarray((np.clip(img, 0, 1) * 255).astype(np.uint8))
    d = ImageDraw.Draw(pil, "RGBA")
    for _ in range(7):  # water stains
        x, y, r = rng.random() * w, rng.random() * h, 8 + 22 * rng.random()
        d.ellipse([x - r, y - r * 0.8, x + r, y + r * 0.8], fill=(70, 50, 20, 70), outline=(60, 40, 15, 120))
    for _ in range(26):  # cracks: short random walks
        x, y = rng.random() * w, rng.random() * h
        angle = rng.random() * math.tau
        pts = [(x, y)]
        for _ in range(int(6 + 10 * rng.random())):
            angle += rng.standard_normal() * 0.6
            x += math.cos(angle) * 4
            y += math.sin(angle) * 4
            pts.append((x, y))
        d.line(pts, fill=(35, 25, 12, 200), width=1)
    for _ in range(10):  # scratches
        x, y = rng.random() * w, rng.random() * h
        a = rng.random() * math.tau
        l = 15 + 40 * rng.random()
        d.line([(x, y), (x + math.cos(a) * l, y + math.sin(a) * l)], fill=(215, 200, 170, 150), width=1)
    arr = np.asarray(pil, dtype=float) / 255
    # Dark corners, as if smoke had reached the canvas from its edges.
    ys, xs = np.mgrid[0:h, 0:w]
    edge = np.sqrt(((xs - w / 2) / (w / 2)) ** 2 + ((ys - h / 2) / (h / 2)) ** 2)
    arr *= (1 - 0.35 * np.clip(edge - 0.6, 0, 1))[..., None]
    return arr


def _separate(stage, other, minimum=0.06):
    """Pushes texels that came out nearly like the other stage apart, so every texel counts."""
    diff = np.abs(stage - other).max(axis=2)
    close = diff < minimum
    away = np.sign((stage - other).mean(axis=2, keepdims=True))
    away = np.where(away == 0, np.where(other.mean(axis=2, keepdims=True) > 0.5, -1.0, 1.0), away)
    # Away from the other stage, unless that would run into the end of the range.
    away = np.where((stage.mean(axis=2, keepdims=True) + away * minimum > 1) |
                    (stage.mean(axis=2, keepdims=True) + away * minimum < 0), -away, away)
    push = np.broadcast_to(away * minimum * 1.5, stage.shape)
    stage = stage.copy()
    stage[close] = np.clip(stage[close] + push[close], 0, 1)
    return stage


def before_after(first, last):
    """The damaged canvas on the left, the restored one on the right, split by a light line."""
    h, w, _ = first.shape
    ys, xs = np.mgrid[0:h, 0:w]
    split = xs < (w / 2 + (ys - h / 2) * 0.25)
    img = np.where(split[..., None], first, last)
    line = np.abs(xs - (w / 2 + (ys - h / 2) * 0.25)) < 1.5
    img[line] = (1, 1, 1)
    return img


def static_dust(seed, size):
    """A see-through layer of grey dust specks and haze for paintings in storage."""
    rng = _rng(seed + 303)
    w, h = size
    n = _noise(rng, w, h, 4, 4)
    img = np.zeros((h, w, 4))
    img[..., :3] = (0.55, 0.52, 0.47)
    img[..., 3] = 0.12 + 0.22 * n
    pil = Image.fromarray((img * 255).astype(np.uint8), "RGBA")
    d = ImageDraw.Draw(pil)
    for _ in range(160):
        x, y = rng.random() * w, rng.random() * h
        r = 0.5 + rng.random() ** 3 * 2
        g = int(95 + 50 * rng.random())
        d.ellipse([x - r, y - r, x + r, y + r], fill=(g, g - 8, g - 20, 200))
    return pil


def to_image(arr):
    return Image.fromarray((np.clip(arr, 0, 1) * 255 + 0.5).astype(np.uint8))
