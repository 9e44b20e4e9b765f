"""The decor the rooms can hold, for tools/make_museum.py: the pieces, the spots that buy them, which
stand inside their rooms, and the spots' price and lock badges.

Each room beyond the entrance hall has two places, one by the south wall and one by the north wall. Each place takes a line of pieces, each
finer than the one before: the spot for the next stands where the last one stood once the piece
before it is bought, and the new piece replaces the old. Prices climb along the whole museum so that
the cheapest piece in reach is always a few minutes' takings; levels keep the finer pieces for later.
"""

# Places, relative to the room's centre: where the piece stands (in the corner between the bench and
# the wall) and where its spot lies on the floor (a 1.6 m square beyond the end of the picture line
# nearest that wall, clear of the benches at x + 2.6, the rope posts at z +-2.9 and the doorways'
# walk at z = 0). The camera looks west over the wall east of a room: a square within 5 m of that
# wall would hide behind it while its price badge still showed over the wall.
PLACES = {
    "Garden": {"piece": (2.5, -6.0), "spot": (0.3, -5.7)},
    "Sculpture": {"piece": (2.5, 6.0), "spot": (0.3, 5.7)},
}

# Per place, the pieces in order: (kind, description, popularity share). A share is of the headroom:
# the part of full popularity that the paintings and the litter on the floor leave, which the piece
# wins back. Pieces of different places combine the same way, each on what the others leave, so the
# eight finest pieces together fill about two thirds of it: litter still costs a furnished museum.
LINES = {
    "Garden": [
        ("palm", "a potted palm", 0.04),
        ("flowers", "a flower bed", 0.05),
        ("fountain", "a stone fountain", 0.06),
        ("fountain_marble", "a marble fountain", 0.07),
        ("fountain_gold", "a golden fountain", 0.08),
        ("fountain_jade", "a jade fountain", 0.09),
        ("fountain_crystal", "a crystal fountain", 0.1),
        ("fountain_silver", "a silver fountain", 0.11),
        ("fountain_ruby", "a ruby fountain", 0.12),
    ],
    "Sculpture": [
        ("vase", "a tall vase", 0.04),
        ("bust", "a stone bust", 0.05),
        ("statue", "a marble statue", 0.06),
        ("statue_bronze", "a bronze statue", 0.07),
        ("statue_gold", "a golden statue", 0.08),
        ("statue_jade", "a jade statue", 0.09),
        ("statue_crystal", "a crystal statue", 0.1),
        ("statue_silver", "a silver statue", 0.11),
        ("statue_ruby", "a ruby statue", 0.12),
    ],
}

# Per room: the first piece's price and level, and what each further piece adds to the price; each
# piece waits a level more than the one before it. Rooms open from levels 2, 3, 7 and 10
# (tools/make_player.py): a room's first pieces are in reach when it opens, its last ones many levels
# on. The steps are small: the next piece always costs a few minutes' takings, so that a player who
# keeps collecting always has one to save up for.
ROOMS = {
    2: {"price": 150, "step": 90, "level": 3},
    3: {"price": 250, "step": 100, "level": 4},
    4: {"price": 400, "step": 90, "level": 7},
    5: {"price": 450, "step": 90, "level": 10},
}
# The Sculpture line costs this much more than the Garden line of its room, a level later.
SECOND_PLACE_EXTRA = 0.2


def spots():
    """Every decor spot: (name, identifier, room, place, tier, description, price, level, kind, share)."""
    out = []
    for room, r in ROOMS.items():
        for k, (place, line) in enumerate(LINES.items()):
            for tier, (kind, description, share) in enumerate(line):
                price = r["price"] + r["step"] * tier
                price = int(round(price * (1 + SECOND_PLACE_EXTRA * k) / 10.0) * 10)
                level = r["level"] + tier + k
                out.append((f"Decor_{room}_{place}_{tier + 1}", f"decor-{room}-{place.lower()}-{tier + 1}", room,
                            place, tier, description, price, level, kind, share))
    return out


def spot_path(room, name):
    """From the museum template's root."""
    return f"Rooms/Room{room}/DecorSpots/{name}"
