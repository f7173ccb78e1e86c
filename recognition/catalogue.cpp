#include "recognition/catalogue.h"

#include <cstring>

namespace lumo {

const char kGameFont[] = "宋体";

namespace {

constexpr Win7Text S = Win7Text::kSame;
constexpr Win7Text I = Win7Text::kImage;

// name, text, height, bold, extra, WIN7+ build, image width, height, ink, image text
const std::vector<TextEntry> kTexts = {
    {"txt_arena_title", "竞技场", 15, true, 2, S, 0, 0, 0, nullptr},
    {"txt_arena_today", "您今日竞技场", 14, false, 0, S, 0, 0, 0, nullptr},
    {"txt_level_char", "级", 13, false, 0, S, 0, 0, 0, nullptr},
    {"txt_captcha_title", "验证码", 15, true, 2, S, 0, 0, 0, nullptr},
    {"txt_replenish_troops_title", "补充兵力", 15, true, 2, S, 0, 0, 0, nullptr},
    {"txt_confirm_abandon", "是否放弃", 14, false, 1, S, 0, 0, 0, nullptr},
    {"txt_maze_sweep_title", "迷宫扫荡", 15, true, 2, S, 0, 0, 0, nullptr},
    {"txt_maze_title", "地下迷宫", 15, true, 2, S, 0, 0, 0, nullptr},
    {"txt_accept_all", "全部同意", 12, false, 0, S, 0, 0, 0, nullptr},
    {"txt_farm_entry", "农场", 14, true, 11, I, 16, 16, 0x9BD8EF, "农"},
    {"txt_maze_entry", "地下迷宫", 14, true, 1, S, 0, 0, 0, nullptr},
    {"txt_go_now", "立即前往", 14, false, 0, I, 61, 20, 0x36EE84, "立即前往"},
    {"txt_lucky_stone_level", "级幸运石", 14, false, 0, S, 0, 0, 0, nullptr},
    {"txt_next_page", "下一页", 13, false, 0, S, 0, 0, 0, nullptr},
    {"txt_how_to_get_exp", "如何获得经验", 16, true, 0, Win7Text::kNotBuilt, 0, 0, 0, nullptr},
    {"txt_colosseum_title", "角斗场", 15, true, 2, S, 0, 0, 0, nullptr},
    {"txt_blacksmith_title", "铁匠铺", 15, true, 2, S, 0, 0, 0, nullptr},
    {"txt_competition_title", "竞技", 15, true, 2, S, 0, 0, 0, nullptr},
    {"txt_confirm_whether", "是否", 14, false, 1, S, 0, 0, 0, nullptr},
    {"txt_amethyst_mine", "紫晶矿", 13, false, 0, S, 0, 0, 0, nullptr},
    {"txt_timber_pile", "木材堆", 13, false, 0, S, 0, 0, 0, nullptr},
    {"txt_brass_mine", "黄铜矿", 13, false, 0, S, 0, 0, 0, nullptr},
    {"txt_mine_site", "矿场", 12, false, 0, S, 0, 0, 0, nullptr},
    {"txt_number_char", "数", 14, false, 0, S, 0, 0, 0, nullptr},
    {"txt_astrology", "占星", 16, true, 0, S, 0, 0, 0, nullptr},
    {"txt_brass", "黄铜", 16, true, 0, S, 0, 0, 0, nullptr},
    {"txt_amethyst", "紫晶", 16, true, 0, S, 0, 0, 0, nullptr},
    {"txt_arrest", "缉捕", 16, true, 0, S, 0, 0, 0, nullptr},
    {"txt_timber", "木材", 16, true, 0, S, 0, 0, 0, nullptr},
    {"txt_synthesis", "合成", 16, true, 0, S, 0, 0, 0, nullptr},
    {"txt_attack_wide", "攻击", 14, true, 6, S, 0, 0, 0, nullptr},
    {"txt_bounty_astrology_master", "占星大师", 14, true, 1, S, 0, 0, 0, nullptr},
    {"txt_bounty_collect_brass", "采集黄铜", 14, true, 1, S, 0, 0, 0, nullptr},
    {"txt_bounty_collect_timber", "采集木材", 14, true, 1, S, 0, 0, 0, nullptr},
    {"txt_bounty_collect_amethyst", "采集紫晶", 14, true, 1, S, 0, 0, 0, nullptr},
    {"txt_bounty_synthesis_master", "合成大师", 14, true, 1, S, 0, 0, 0, nullptr},
    {"txt_hand_in_char", "交", 12, false, 1, S, 0, 0, 0, nullptr},
    {"txt_task_title", "任务", 15, true, 2, S, 0, 0, 0, nullptr},
    {"txt_bounty_hunter", "赏金猎人", 14, true, 1, S, 0, 0, 0, nullptr},
    {"txt_bounty_hall", "悬赏大厅", 12, false, 1, S, 0, 0, 0, nullptr},
    {"txt_bounty_title", "悬赏", 15, true, 8, S, 0, 0, 0, nullptr},
    {"txt_possessive_char", "的", 13, false, 0, S, 0, 0, 0, nullptr},
    {"txt_treasure_char", "宝", 13, false, 0, S, 0, 0, 0, nullptr},
    {"txt_gold_mine", "金矿", 13, false, 0, S, 0, 0, 0, nullptr},
    {"txt_ok_button", "确定", 14, true, 6, S, 0, 0, 0, nullptr},
    {"txt_recruit_button", "招募", 12, false, 3, S, 0, 0, 0, nullptr},
    {"txt_recruit_entry", "招兵", 14, true, 1, S, 0, 0, 0, nullptr},
    {"txt_attack", "攻击", 14, true, 1, S, 0, 0, 0, nullptr},
    {"txt_confirm_do_you", "您是否", 14, false, 1, I, 45, 19, 0xBDEFFF, "您是否"},
    {"txt_challenge_time", "挑战时间", 12, false, 1, S, 0, 0, 0, nullptr},
    {"txt_free_available", "可以免费", 14, false, 0, S, 0, 0, 0, nullptr},
    {"txt_battle_over", "战斗结束", 14, false, 1, S, 0, 0, 0, nullptr},
    {"txt_challenge_time_left", "挑战剩余时间", 12, false, 1, S, 0, 0, 0, nullptr},
    {"txt_queue_cooldown", "队列冷却中", 12, false, 1, S, 0, 0, 0, nullptr},
    {"txt_can_levy", "可征收", 12, false, 1, Win7Text::kDrawnThenImage, 40, 14, 0x25EF04, "可征收"},
    {"txt_can_challenge", "可挑战", 12, false, 1, S, 0, 0, 0, nullptr},
    {"txt_seminary", "神学院", 12, false, 1, I, 40, 13, 0xE2FFFF, "神学院"},
    {"txt_dwelling", "民居", 12, false, 1, I, 26, 14, 0xE2FFFF, "民居"},
    {"txt_barracks", "兵营", 12, false, 1, I, 27, 16, 0xE2FFFF, "兵营"},
    {"txt_interior_hall", "内政厅", 12, false, 1, I, 38, 15, 0xE2FFFF, "内政厅"},
    {"txt_warehouse", "仓库", 12, false, 1, I, 27, 14, 0xE2FFFF, "仓库"},
    {"txt_time_required", "所需时间", 12, false, 1, I, 52, 13, 0xE1E1E1, "所需时间"},
    {"txt_tech_queue_waiting", "科技队列等待中", 12, false, 1, S, 0, 0, 0, nullptr},
    {"txt_build_queue_waiting", "建筑队列等待中", 12, false, 1, I, 89, 14, 0x25EF04, "建筑队列等待中"},
};

constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr PictureConsoles B = PictureConsoles::kBoth;

// name, width, height, mask, level, consoles, WIN7+ image width, height
const std::vector<PictureEntry> kPictures = {
    {"pic_bounty_small_icon", 6, 6, kRed, 0, B, 0, 0},
    {"pic_beige_tab_a", 6, 7, kRed, 0, B, 0, 0},
    {"pic_beige_tab_b", 6, 5, kRed, 0, B, 0, 0},
    {"pic_seed_money_b", 3, 2, kRed, 0, B, 0, 0},
    {"pic_seed_exp_b", 2, 4, kRed, 0, B, 0, 0},
    {"pic_seed_war_soul_b", 3, 2, kRed, 0, B, 0, 0},
    {"pic_seed_light_crystal_b", 2, 4, kRed, 0, B, 0, 0},
    {"pic_coord_digit_5", 15, 13, kRed, 0, B, 16, 14},
    {"pic_coord_digit_6", 15, 12, kRed, 0, B, 17, 13},
    {"pic_field_left_arrow", 4, 9, kGreen, 0, B, 0, 0},
    {"pic_farm_plot_b", 3, 2, kGreen, 0, B, 0, 0},
    {"pic_farm_plot_d", 2, 3, kGreen, 0, B, 0, 0},
    {"pic_farm_plot_a", 2, 2, kGreen, 0, B, 0, 0},
    {"pic_farm_plot_c", 3, 2, kGreen, 0, B, 0, 0},
    {"pic_replenish_confirm_a", 5, 6, kRed, 0, B, 0, 0},
    {"pic_replenish_confirm_b", 5, 5, kRed, 0, B, 0, 0},
    {"pic_maze_edge_a", 2, 15, kYellow, 0, B, 0, 0},
    {"pic_maze_edge_b", 2, 16, kYellow, 0, B, 0, 0},
    {"pic_maze_edge_c", 2, 14, kYellow, 0, B, 0, 0},
    {"pic_gold_mine_grid_icon", 10, 11, kGreen, 0, B, 0, 0},
    {"pic_maze_reset_panel", 21, 20, kGreen, 0, B, 0, 0},
    {"pic_speed_up_button", 53, 25, kGreen, 0, B, 0, 0},
    {"pic_gold_mine_frame_corner", 8, 10, kGreen, 11, B, 0, 0},
    {"pic_close_x_button", 15, 16, kYellow, 0, B, 0, 0},
    {"pic_seed_light_crystal_a", 3, 2, kRed, 0, B, 0, 0},
    {"pic_farm_field_strip", 25, 9, kRed, 0, B, 0, 0},
    {"pic_farm_soil_patch", 47, 34, kRed, 0, B, 0, 0},
    {"pic_farm_play_arrow", 8, 10, kRed, 0, B, 0, 0},
    {"pic_seed_money_a", 3, 16, kRed, 0, B, 0, 0},
    {"pic_seed_exp_a", 3, 2, kRed, 0, B, 0, 0},
    {"pic_seed_war_soul_a", 3, 2, kRed, 0, B, 0, 0},
    {"pic_guide_icon_b", 11, 12, kYellow, 0, B, 0, 0},
    {"pic_idle_prompt_bar", 16, 8, kYellow, 0, B, 0, 0},
    {"pic_friend_button", 12, 7, kYellow, 11, B, 0, 0},
    {"pic_boss_buff_diamond", 7, 7, kYellow, 0, B, 0, 0},
    {"pic_boss_buff_gift", 5, 6, kYellow, 0, B, 0, 0},
    {"pic_boss_revive_now", 10, 5, kYellow, 0, B, 0, 0},
    {"pic_boss_fight_now", 7, 8, kYellow, 0, B, 0, 0},
    {"pic_check_mark", 17, 17, kWhite, 0, B, 0, 0},
    {"pic_guide_icon_a", 11, 13, kYellow, 0, B, 0, 0},
    {"pic_return_button_edge", 4, 9, kYellow, 0, B, 0, 0},
    {"pic_farm_light_crystal_ready", 7, 2, kYellow, 0, B, 0, 0},
    {"pic_colosseum_token_icon", 19, 20, kYellow, 0, B, 0, 0},
    {"pic_colosseum_side_strip", 4, 10, kYellow, 0, B, 0, 0},
    {"pic_monster_marker", 4, 9, kYellow, 0, B, 0, 0},
    {"pic_farm_crop_ready_a", 5, 5, kYellow, 0, B, 0, 0},
    {"pic_farm_crop_ready_b", 3, 6, kYellow, 0, B, 0, 0},
    {"pic_farm_crop_ready_c", 4, 2, kYellow, 0, B, 0, 0},
    {"pic_farm_empty_plot", 4, 2, kYellow, 0, B, 0, 0},
    {"pic_room_member_left", 6, 14, kYellow, 0, B, 0, 0},
    {"pic_room_ready_button", 2, 30, kYellow, 0, B, 0, 0},
    {"pic_multi_arena_entry", 3, 2, kYellow, 0, B, 0, 0},
    {"pic_hero_button_a", 16, 16, kWhite, 0, B, 0, 0},
    {"pic_hero_button_b", 15, 15, kWhite, 0, B, 0, 0},
    {"pic_boss_enter_strip", 3, 15, kWhite, 0, B, 0, 0},
    {"pic_exp_button", 42, 16, kWhite, 0, PictureConsoles::kWin7Only, 0, 0},
};

}  // namespace

const std::vector<TextEntry>& TextCatalogue() { return kTexts; }
const std::vector<PictureEntry>& PictureCatalogue() { return kPictures; }

const TextEntry* FindTextEntry(const std::string& name) {
  for (const auto& entry : kTexts)
    if (name == entry.name) return &entry;
  return nullptr;
}

const PictureEntry* FindPictureEntry(const std::string& name) {
  for (const auto& entry : kPictures)
    if (name == entry.name) return &entry;
  return nullptr;
}

bool VariantHasPicture(const PictureEntry& entry, ConsoleVariant variant) {
  return entry.consoles == PictureConsoles::kBoth || variant == ConsoleVariant::Win7;
}

bool VariantHasText(const TextEntry& entry, ConsoleVariant variant) {
  return entry.win7 != Win7Text::kNotBuilt || variant == ConsoleVariant::XP;
}

const EmbeddedImage* ImageFor(const std::string& name, ConsoleVariant variant) {
  const auto& images = EmbeddedImages();
  if (variant == ConsoleVariant::Win7) {
    const std::string own = "win7/" + name;
    for (const auto& image : images)
      if (own == image.path) return &image;
  }
  for (const auto& image : images)
    if (name == image.path) return &image;
  return nullptr;
}

}  // namespace lumo
