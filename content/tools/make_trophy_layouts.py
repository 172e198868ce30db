#!/usr/bin/env python3
"""Writes the layouts of the trophy room and of the trophy celebration into content/layouts.

Each trophy's authored place in the room is its silhouette's place on the shelves, so that a
placed trophy read back after a restart sits exactly where the player put it. The output is
committed and only needs writing again after a change here. The format is described in
docs/layout-format.md.
"""

import json

from make_promo_layouts import DESIGN_H, DESIGN_W, OUT, document, node, sprite

TROPHIES = 7
# Two shelves in the upper half of the room, clear of the button bar's columns at both sides
# and of the top strip the trophies never drift into.
SHELF_PLACES = [[170, 800], [300, 800], [430, 800], [560, 800],
                [235, 640], [365, 640], [495, 640]]
# The boards run under the silhouettes' feet.
SHELF_BOARDS = [745, 585]
OPEN_CENTRE = [340, 560]


def room_background():
    return document(node("node", "jiangbei_bj", size=[DESIGN_W, DESIGN_H], children=[
        sprite("bj", "common/jiangbei_bj.png", [DESIGN_W / 2, DESIGN_H / 2]),
    ]))


def room():
    # The boards and the title are scaled with the silhouettes, not with the backdrop, so that
    # they stay under the silhouettes on any window shape.
    children = [sprite("jia", "common/jiangbei_jia.png", [365, y], z=-1) for y in SHELF_BOARDS]
    children.append(node("text", "title", text="Trophy room", fontSize=40, position=[340, 910],
                         color=[160, 100, 40]))
    for tag, place in enumerate(SHELF_PLACES, start=1):
        children.append(sprite("jiangbei_hui", f"common/jiangbei_hui{tag}.png", place, tag=tag))
    for tag, place in enumerate(SHELF_PLACES, start=1):
        children.append(sprite("jiangbei", f"common/jiangbei{tag}.png", place, tag=tag, z=2))
    return document(node("node", "jiangbei_ui", size=[DESIGN_W, DESIGN_H], children=children))


def celebration():
    children = [sprite("guang", "common/jiangbei_guang.png", OPEN_CENTRE)]
    for tag in range(1, TROPHIES + 1):
        children.append(sprite("jiangbei", f"common/jiangbei_open{tag}.png", OPEN_CENTRE,
                               tag=tag, z=1))
    children.append(node("text", "title", text="New trophy!", fontSize=48,
                         position=[340, 860], color=[255, 240, 160], z=2))
    return document(node("node", "jiangbei_open", size=[DESIGN_W, DESIGN_H],
                         children=children))


def main():
    for name, layout in (("jiangbei_bj.csb", room_background()), ("jiangbei.csb", room()),
                         ("jiangbei_open.csb", celebration())):
        (OUT / name).write_text(json.dumps(layout, indent=2) + "\n")


if __name__ == "__main__":
    main()
