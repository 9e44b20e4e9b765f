#!/usr/bin/env python3
"""Writes the museum's tileable surface textures, and the cash stack's note, under
assets/Resources/Museum/.

Every texture repeats seamlessly (noise is made on a torus, patterns fit the size exactly) and stays
light and low in contrast: the material colour multiplies it, so a wall keeps its room's colour and
the texture only adds grain, boards or veins. The same seed gives the same bytes.

    /usr/bin/python3 tools/make_textures.py
"""
import os

import numpy as np
from PIL import Image

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "assets", "Resources", "Museum")
SIZE = 512


def periodic_noise(rng, size, cells):
    """Smooth value noise that wraps: random values on a cells x cells grid, interpolated with a
    smoothstep and indexed modulo the grid."""
    grid = rng.random((cells, cells))
    t = np.arange(size) * cells / size
    i0 = np.floor(t).astype(int)
    f = t - i0
    f = f * f * (3 - 2 * f)
    i1 = (i0 + 1) % cells
    i0 %= cells
    a = grid[np.ix_(i0, i0)]
    b = grid[np.ix_(i0, i1)]
    c = grid[np.ix_(i1, i0)]
    d = grid[np.ix_(i1, i1)]
    fy, fx = f[:, None], f[None, :]
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy


def fractal(rng, size, base, octaves=4):
    total = np.zeros((size, size))
    weight, amp = 0.0, 1.0
    for o in range(octaves):
        cells = base * 2 ** o
        if cells > size:
            break
        total += periodic_noise(rng, size, cells) * amp
        weight += amp
        amp *= 0.5
    return total / weight


def save(name, rgb):
    rgb = np.clip(rgb, 0, 1)
    Image.fromarray((rgb * 255 + 0.5).astype(np.uint8), "RGB").save(os.path.join(OUT, name + ".png"),
                                                                    optimize=True)


def tint(gray, colour):
    return gray[..., None] * np.array(colour)[None, None, :]


def parquet(rng):
    """Herringbone-free plank floor: rows of boards with staggered joints, grain along each board and
    a shade of its own."""
    rows, boards = 8, 2  # boards per row across the tile; rows of them down it
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    row = y * rows // SIZE
    offset = (row % 2) * (SIZE // (boards * 2)) + (row % 3) * SIZE // 7
    along = (x + offset) % SIZE
    board = along * boards // SIZE + row * boards
    shades = 0.86 + 0.1 * rng.random(rows * boards)
    value = shades[board]
    grain = fractal(rng, SIZE, 4)
    stretched = np.roll(periodic_noise(rng, SIZE, 64), 0, axis=0)
    streaks = 0.5 + 0.5 * np.sin((y % (SIZE // rows)) * 0.9 + stretched * 8 + grain * 6)
    value = value * (0.94 + 0.06 * streaks)
    # Dark joints between rows and at the board ends.
    joint_y = (y % (SIZE // rows)) < 2
    joint_x = (along % (SIZE // boards)) < 2
    value = np.where(joint_y | joint_x, value * 0.72, value)
    return tint(value, (1.0, 0.93, 0.84))


def plaster(rng):
    """Fine, light trowel texture: broad soft patches and a faint grain."""
    value = 0.93 + 0.05 * (fractal(rng, SIZE, 4) - 0.5) + 0.03 * (fractal(rng, SIZE, 64, 2) - 0.5)
    return tint(value, (1.0, 1.0, 1.0))


def skirting(rng):
    """A painted skirting board: a plain band with a moulding at its top edge, in rows so the tile
    can be laid over the foot of any wall."""
    y = np.arange(SIZE)[:, None] * np.ones((1, SIZE))
    band = SIZE // 4
    t = (y % band) / band
    value = np.full((SIZE, SIZE), 0.9)
    value = np.where(t < 0.06, 0.98, value)
    value = np.where((t >= 0.06) & (t < 0.1), 0.78, value)
    value = np.where((t >= 0.1) & (t < 0.16), 0.95, value)
    value = np.where(t > 0.96, 0.75, value)
    value += 0.02 * (fractal(rng, SIZE, 16, 2) - 0.5)
    return tint(value, (1.0, 1.0, 1.0))


def marble(rng):
    """Pale marble: veins from the turbulence of periodic noise, wrapped so the tile repeats."""
    n = fractal(rng, SIZE, 4, 5)
    x = np.arange(SIZE)[None, :] * np.ones((SIZE, 1))
    veins = np.abs(np.sin(2 * np.pi * (x / SIZE * 2) + n * 9))
    value = 0.95 - 0.14 * (1 - veins) ** 6 - 0.03 * (fractal(rng, SIZE, 16, 3) - 0.5)
    # Square slabs with thin joints.
    y = np.arange(SIZE)[:, None] * np.ones((1, SIZE))
    slab = SIZE // 2
    joints = ((x % slab) < 1.5) | ((y % slab) < 1.5)
    value = np.where(joints, value * 0.8, value)
    return tint(value, (1.0, 0.99, 0.97))


def carpet(rng):
    """Short-pile carpet: dense fine speckle over a soft mottle, with a quiet border-free weave."""
    speckle = rng.random((SIZE, SIZE))
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    weave = 0.5 + 0.5 * np.sin(2 * np.pi * x / 8) * np.sin(2 * np.pi * y / 8)
    value = 0.84 + 0.07 * (fractal(rng, SIZE, 8, 3) - 0.5) + 0.06 * speckle + 0.03 * weave
    return tint(value, (1.0, 1.0, 1.0))


def ground(rng):
    """Outside: square stone paving with grass in the joints."""
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    slab = SIZE // 4
    shades = 0.8 + 0.12 * rng.random((4, 4))
    value = shades[y // slab, x // slab] + 0.06 * (fractal(rng, SIZE, 8, 4) - 0.5)
    stone = tint(value, (0.93, 0.91, 0.87))
    gx, gy = x % slab, y % slab
    joint = (gx < 10) | (gy < 10)
    moss = fractal(rng, SIZE, 32, 2)
    grass = tint(0.55 + 0.25 * moss, (0.55, 0.78, 0.42))
    return np.where(joint[..., None], grass, stone)


def banknote():
    """The cash stack's note: plain green with the pale paper band across the middle quarter of its
    length (u runs along the note, see museum/BanknoteMesh). The note's own colours, so the material
    stays white; not tileable, and small: a note is a few dozen pixels on screen."""
    w, h = 64, 8
    rgb = np.empty((h, w, 3))
    rgb[:] = (0.2, 0.75, 0.3)
    rgb[:, w * 3 // 8:w * 5 // 8] = (0.95, 0.9, 0.6)
    return rgb


def main():
    os.makedirs(OUT, exist_ok=True)
    makers = [("parquet", parquet), ("plaster", plaster), ("skirting", skirting), ("marble", marble),
              ("carpet", carpet), ("ground", ground)]
    for i, (name, make) in enumerate(makers):
        save(name, make(np.random.default_rng(1000 + i)))
    save("banknote", banknote())


if __name__ == "__main__":
    main()
