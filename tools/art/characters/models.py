"""The two characters: their measurements and looks, in the units of body.Body."""
import palette as P

COMMON = {"canvas": (680, 1300), "scale": 1.0, "top": 40}

CHARACTERS = {
    # A slim girl: peach skin, short golden crop, long legs, lashes and a small smile.
    "Character1": dict(COMMON, **{
        "skin": "peach", "hair": "golden", "face": "lashes", "base_hair": "crop", "build": "slim",
        "vest": P.NEUTRAL["cream"], "shorts": P.BRIGHT["pink"],
        "head_cy": 376, "head_rx": 176, "head_ry": 166, "eye_dy": 30, "eye_dx": 72,
        "eye_r": 31, "mouth_dy": 98, "fringe_dy": 74,
        "neck_hw": 34, "shoulder_y": 572, "shoulder_hw": 106, "waist_y": 770, "waist_hw": 90,
        "hip_y": 830, "hip_hw": 104,
        "arm_top": (86, 614), "wrist": (164, 828), "arm_r": (31, 25), "hand_r": 36,
        "leg_top": (52, 818), "ankle": (56, 1158), "leg_r": (47, 36),
        "foot": (62, 1192), "foot_r": (50, 30), "ground": 1222,
    }),
    # A sturdier, rounder child: brown skin, short dark curls, a big grin.
    "Character2": dict(COMMON, **{
        "skin": "brown", "hair": "dark", "face": "grin", "base_hair": "curls", "build": "round",
        "vest": P.NEUTRAL["white"], "shorts": P.BRIGHT["teal"],
        "head_cy": 388, "head_rx": 184, "head_ry": 170, "eye_dy": 30, "eye_dx": 76,
        "eye_r": 28, "mouth_dy": 98, "fringe_dy": 78,
        "neck_hw": 38, "shoulder_y": 588, "shoulder_hw": 120, "waist_y": 790, "waist_hw": 118,
        "hip_y": 850, "hip_hw": 116,
        "arm_top": (98, 632), "wrist": (184, 846), "arm_r": (36, 29), "hand_r": 38,
        "leg_top": (58, 840), "ankle": (60, 1158), "leg_r": (53, 40),
        "foot": (64, 1192), "foot_r": (54, 32), "ground": 1222,
    }),
}
