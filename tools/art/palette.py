"""The one palette of the game's art. Every SVG generator takes its colours from here."""

# One outline colour and weight for everything (weight in pixels of the 2x-rendered PNG).
OUTLINE = "#4A3B5C"
OUTLINE_WIDTH = 6
# A soft highlight and shade laid over fills, as translucent white / plum.
HIGHLIGHT = "#FFFFFF"
HIGHLIGHT_OPACITY = 0.35
SHADE = "#4A3B5C"
SHADE_OPACITY = 0.12

SKIN = {
    "peach": "#F7D4BC", "peach_shade": "#EBB89C", "peach_cheek": "#F59C9C",
    "brown": "#B77A52", "brown_shade": "#9A613D", "brown_cheek": "#D9806E",
}

HAIR = {
    "golden": "#F2B544", "golden_shade": "#D9952B",
    "dark": "#4B3030", "dark_shade": "#35201F",
}

BRIGHT = {
    "red": "#F0545C",
    "coral": "#FF8A6B",
    "orange": "#FFA53B",
    "yellow": "#FFD84D",
    "lime": "#A3D95B",
    "green": "#4CBF7A",
    "teal": "#3CC2C4",
    "sky": "#5CB8F0",
    "blue": "#4F7FE0",
    "violet": "#9B6FE0",
    "pink": "#FF8FC8",
    "magenta": "#E0559E",
    "brown": "#A8714A",
}

NEUTRAL = {
    "white": "#FFFFFF",
    "cream": "#FFF4DC",
    "mist": "#E9E4F0",
    "grey": "#B9B1C6",
    "ink": OUTLINE,
}

SCENERY = {
    "sky_top": "#A8DEFF", "sky_bottom": "#E6F7FF",
    "cloud": "#FFFFFF",
    "grass": "#A8E07A", "grass_dark": "#84C95C",
    "sand": "#FFE3A8",
    "wall_pink": "#FFE0EC", "wall_mint": "#DDF6E8", "wall_lilac": "#ECE3FF",
    "wood": "#E6B47E", "wood_dark": "#C98F58",
    "water": "#7FD3F0",
    "sun": "#FFD84D",
}

# Pencil colours: eight clearly different hues (drawing mode).
PENCILS = ["red", "orange", "yellow", "green", "sky", "blue", "violet", "pink"]

# Scenery, interface and effect colours added for backgrounds and frames (additions only).
SCENERY.update({
    "hill_far": "#C9EDA4", "leaf": "#6CCB6F", "leaf_dark": "#4FAE5A",
    "sea": "#5CC6E8", "sea_far": "#8ADDF2", "foam": "#FFFFFF",
    "sand_dark": "#F5CF86",
    "night_top": "#2F3B7A", "night_bottom": "#6A6FC0", "night_hill": "#3E5A9A",
    "night_hill_far": "#5470B5", "night_glow": "#B4B8F0", "moon": "#FFF3B8", "window_glow": "#FFE27A",
    "stone": "#E3DAF2", "stone_dark": "#CBBDE6", "carpet": "#E0559E",
    "floor_light": "#F2D3B0",
})
UI = {
    "panel": "#FFF4DC", "panel_rim": "#FFE3A8", "panel_inner": "#FFFFFF",
    "bar_track": "#E9E4F0", "bar_fill": "#4CBF7A",
    "gold": "#FFD84D", "gold_shade": "#FFA53B",
    "shadow": "#4A3B5C",
}

# Hair colours of the hairstyle items and cloth tones of the characters' clothes (additions only).
HAIR.update({
    "chestnut": "#9A5B36", "chestnut_shade": "#7A4327",
    "auburn": "#E07A45", "auburn_shade": "#C25E30",
    "pink": "#FF9FCF", "pink_shade": "#EC7BB5",
    "lilac": "#B896F0", "lilac_shade": "#9A75DA",
    "black": "#3A2A36", "black_shade": "#261A23",
})
CLOTH = {
    "denim": "#5D86D6", "denim_dark": "#4A6FBE", "denim_light": "#8FB0EE",
    "gold": "#FFC93D", "silver": "#D8D5E6",
}
