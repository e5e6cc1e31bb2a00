// vx_texts.h - every text the game shows, as Windows-1251 bytes made at compile time.
//
// The font draws one glyph per byte and holds the Cyrillic letters at the Windows-1251 codes, so
// the screens need their Russian texts as 1251 bytes. Writing those bytes as escapes would make
// the texts unreadable; instead each text is written in UTF-8 and ToCp1251 re-encodes it while
// compiling. The converter accepts ASCII and the Cyrillic letters of the code page (А..ю, Ё, ё)
// and stops the build on anything else, the letter я included: я is byte 255, which has no
// glyph, so the story writes '*' in its place.
//
// Index
//   1. Cp1251Text / ToCp1251  - the fixed-size byte text and the compile-time converter
//   2. Title screen           - title, episode line, the sixteen story lines, the menu entries
//   3. Play, game-over and records screens
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// -- 1. Cp1251Text / ToCp1251 -------------------------------------------------------------------
struct Cp1251Text {
  static constexpr std::size_t Capacity = 48;
  std::array<char, Capacity> Bytes{};
  std::size_t Size = 0;

  constexpr std::string_view View() const { return {Bytes.data(), Size}; }
};

template <std::size_t N>
consteval Cp1251Text ToCp1251(const char8_t (&utf8)[N]) {
  Cp1251Text text;
  std::size_t i = 0;
  while (i + 1 < N) {  // utf8[N - 1] is the literal's terminating zero
    const unsigned lead = utf8[i];
    unsigned byte = 0;
    if (lead < 0x80) {
      byte = lead;
      i += 1;
    } else {
      if ((lead & 0xE0) != 0xC0 || i + 2 >= N) throw "only ASCII and Cyrillic letters";
      const unsigned trail = utf8[i + 1];
      if ((trail & 0xC0) != 0x80) throw "broken UTF-8";
      const unsigned code = ((lead & 0x1F) << 6) | (trail & 0x3F);
      if (code == 0x044F) throw "the letter ya is byte 255, which the font lacks: write '*'";
      if (code >= 0x0410 && code < 0x044F) {
        byte = 0xC0 + (code - 0x0410);
      } else if (code == 0x0401) {
        byte = 0xA8;  // Ё
      } else if (code == 0x0451) {
        byte = 0xB8;  // ё
      } else {
        throw "only ASCII and Cyrillic letters";
      }
      i += 2;
    }
    if (text.Size == Cp1251Text::Capacity) throw "text too long";
    text.Bytes[text.Size++] = static_cast<char>(byte);
  }
  return text;
}

// -- 2. Title screen ----------------------------------------------------------------------------
inline constexpr Cp1251Text TitleText = ToCp1251(u8"ВОЙНЫ ЗА ЗОРН");
inline constexpr Cp1251Text EpisodeText = ToCp1251(u8"Эпизод первый, Велдран");

// Printed at y = 120, 140, 160.
inline constexpr std::array<Cp1251Text, 3> StoryIntro = {
    ToCp1251(u8"Уже сто лет на планете ЗОРН идет"),
    ToCp1251(u8"война. Ее пески и скалы стали полем"),
    ToCp1251(u8"битвы двух могучих империй."),
};

// Printed at y = 190 to 430 in steps of 20: the radio message to the base.
inline constexpr std::array<Cp1251Text, 13> StoryMessage = {
    ToCp1251(u8"Радиограмма командиру базы Велдран."),
    ToCp1251(u8"Разведка докладывает, что к вам дви-"),
    ToCp1251(u8"жетс* огромна* масса вражеских тан-"),
    ToCp1251(u8"ков. Стрел*ть они не могут: их ору-"),
    ToCp1251(u8"ди* выведены из стро*. Поэтому враг"),
    ToCp1251(u8"пойдет на таран: танки будут врезать-"),
    ToCp1251(u8"с* в стены базы, пока не разрушат"),
    ToCp1251(u8"ее до основани*. Подкреплени* не бу-"),
    ToCp1251(u8"дет. Приказываю держатьс* до послед-"),
    ToCp1251(u8"него солдата! База должна выдержать"),
    ToCp1251(u8"любой удар, иначе враг прорвет обо-"),
    ToCp1251(u8"рону всего сектора. Мы верим в вас."),
    ToCp1251(u8"Удачи, командир! Конец св*зи."),
};

// "Play", "Records", "Quit", at y = 200, 220, 240.
inline constexpr std::array<Cp1251Text, 3> MenuTexts = {
    ToCp1251(u8"Играть"),
    ToCp1251(u8"Рекорды"),
    ToCp1251(u8"Выход"),
};

// -- 3. Play, game-over and records screens -----------------------------------------------------
inline constexpr Cp1251Text ScoreLabel = ToCp1251(u8"Очки: ");
inline constexpr Cp1251Text FpsLabel = ToCp1251(u8"FPS: ");
inline constexpr Cp1251Text ScoredPrefix = ToCp1251(u8"Вы набрали ");
inline constexpr Cp1251Text ScoredSuffix = ToCp1251(u8" очков!");
inline constexpr Cp1251Text PressSpaceText = ToCp1251(u8"Нажмите пробел!");
inline constexpr Cp1251Text BestScoreLabel = ToCp1251(u8"Лучший результат: ");
inline constexpr Cp1251Text RecordsTitle = ToCp1251(u8"Vx Gloam");

// The story must fit its place on the title screen: at most 38 bytes a line.
consteval bool StoryFits() {
  for (const Cp1251Text& line : StoryIntro) {
    if (line.Size > 38) return false;
  }
  for (const Cp1251Text& line : StoryMessage) {
    if (line.Size > 38) return false;
  }
  return true;
}
static_assert(StoryFits(), "a story line is longer than 38 bytes");
