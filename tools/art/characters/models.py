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
    # A sturdier, rounder and shorter child: brown skin, short dark curls, a big grin; a bigger
    # head, a round tummy, short arms and legs, standing on the same ground line as Character1.
    "Character2": dict(COMMON, **{
        "skin": "brown", "hair": "dark", "face": "grin", "base_hair": "curls", "build": "round",
        "vest": P.NEUTRAL["white"], "shorts": P.BRIGHT["teal"],
        "head_cy": 468, "head_rx": 194, "head_ry": 180, "eye_dy": 34, "eye_dx": 80,
        "eye_r": 30, "mouth_dy": 104, "fringe_dy": 84,
        "neck_hw": 40, "shoulder_y": 668, "shoulder_hw": 124, "waist_y": 836, "waist_hw": 132,
        "hip_y": 884, "hip_hw": 124,
        "arm_top": (106, 710), "wrist": (190, 896), "arm_r": (38, 31), "hand_r": 40,
        "leg_top": (62, 874), "ankle": (64, 1158), "leg_r": (56, 42),
        "foot": (68, 1192), "foot_r": (58, 33), "ground": 1222,
    }),
}
