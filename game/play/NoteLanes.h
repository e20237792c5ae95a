#pragma once
// The play state's note lanes: the notes waiting to come on (every note and
// held piece of the chart, made at generation and sorted by time), the live
// notes, the strum line and the three strum groups, and the note pass that
// places, clips, shows and retires the live notes each frame. The waiting
// notes are reached only through this class.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/play/NoteQueue.h"
#include "runtime/Ref.h"

namespace gx {
class GxBasic;
class GxRect;
class GxSprite;
template <class T>
class GxTypedGroup;
}  // namespace gx

namespace rt {
class Array;
class Object;
class Record;
class Value;
}  // namespace rt

namespace gxtest {
template <class T>
struct Access;
}  // namespace gxtest

namespace game {

class Note;
class PlayScene;
struct Chart;
struct ChartNote;
struct NoteSkin;

class NoteLanes {
 public:
  using SpriteGroup = gx::GxTypedGroup<gx::GxSprite>;

  // What a note pass reports, at its song position `at` (ms): an opponent's
  // note due is sung, a player's note went by unplayed. What they count is
  // the judge's (HitJudge).
  class Reports {
   public:
    virtual void opponentSang(Note& note, double at) = 0;
    virtual void passedUnplayed(Note& note, double at) = 0;

   protected:
    ~Reports() = default;
  };

  explicit NoteLanes(PlayScene& scene);
  ~NoteLanes();
  NoteLanes(const NoteLanes&) = delete;
  NoteLanes& operator=(const NoteLanes&) = delete;

  // Class-wide by name (the play state's statics): every strum arrow (the
  // opponent's four first), the player's and the opponent's.
  static rt::Ref<SpriteGroup> strumLineNotes;
  static rt::Ref<SpriteGroup> playerStrums;
  static rt::Ref<SpriteGroup> cpuStrums;
  static void resetStatics();

  // The strum line (at the bottom in downscroll) and new strum groups; the
  // arrows' group joins the state.
  void createStrumLine(bool downscroll);
  const rt::Ref<gx::GxSprite>& strumLine() const { return strumLine_; }
  // The four strum arrows of a side (0 the opponent's, 1 the player's),
  // dressed by the chart's note style and placed by lane and side; outside
  // story mode they fade in one after another (NoteLanesStrums.cpp).
  void makeStrums(int32_t player);
  double strumLineY() const;

  // Generation: the live notes' group joins the state, then every note of
  // the chart's sections becomes a waiting note with its held pieces, in
  // one stable sort by time; then the notes are generated.
  void generate(const Chart& song);
  bool generated() const { return generatedMusic_; }
  // What the waiting notes will ask of the song: the player's notes and
  // pieces judged, the player's heads, and the held pieces of both sides.
  struct Counts {
    size_t judged = 0;
    size_t heads = 0;
    size_t pieces = 0;
  };
  Counts waitingCounts() const;
  // The times of the player's waiting heads, in order.
  std::vector<double> waitingHeadTimes() const;
  // The waiting notes by name: the live view of the queue for its holder
  // (the play state), and the whole queue replaced.
  rt::Value waitingView(rt::Object& holder);
  void replaceWaiting(std::vector<rt::Ref<Note>> notes);
  // Every held piece may be clipped once: the rectangles, made now.
  void reserveClipRects(size_t pieces);

  // The first waiting note comes on when it is due within the spawn window
  // of `time` (one a frame).
  void spawnUpTo(double time);
  // The note pass at the song position `time`: every live note alive at the
  // start once, by index (a visit that takes its note out leaves the next at
  // the same index); its sung and passed notes go to `reports`.
  void update(double time, Reports& reports);
  // The earliest hittable note of the player's lane (by whole ms; the first
  // of equal times), or null.
  rt::Ref<Note> hittable(int32_t lane);
  // The same at a song position (ms) of its own, such as a key press's
  // moment between two updates (Note::hittableAt).
  rt::Ref<Note> hittableAt(int32_t lane, double position);
  // The live, existing notes that are hittable, the player's and not too late
  // (the chord count of a press).
  int32_t countHittable() const;
  // Visits each live note once, by index: a note taken out by its own visit
  // leaves the next one at the same index. Inline, as it runs per note every
  // frame; N only defers the use of the note and group types to the files
  // that call it (they include Note.h and GxTypedGroup.h).
  template <class F, class N = Note>
  void each(F&& visit) {
    if (!notes_) return;
    gx::GxTypedGroup<N>& notes = *notes_;
    for (int32_t i = 0; notes.members && i < notes.length && size_t(i) < notes.members->size();) {
      rt::Ref<gx::GxBasic> member = (*notes.members)[size_t(i)];
      if (auto* note = dynamic_cast<N*>(member.get()); note && note->exists && note->alive) visit(*note);
      if (!notes.members || size_t(i) >= notes.members->size() || (*notes.members)[size_t(i)] == member) ++i;
    }
  }
  // A note hit (or a duplicate of a press) leaves the lanes.
  void discard(Note& note);
  // The lanes' end, with the play state's: the sprites that no group of the
  // state holds (the notes still waiting, the notes that passed unplayed,
  // the strum line) are destroyed, which gives their graphics' use counts
  // back to the cache; the waiting list is let go.
  void destroy();
  const rt::Ref<gx::GxTypedGroup<Note>>& notes() const { return notes_; }

  // On a beat the live notes are ordered by their height for drawing.
  void sortForDrawing(bool downscroll);
  // The strums: the opponent's settle after their confirm, glow on a hit;
  // the player's press and release, confirm on a hit; a script shows or
  // hides the two rows.
  void settleCpuStrums();
  void cpuStrumGlow(int32_t lane, bool pixelStage);
  void confirmPlayerStrum(int32_t lane);
  void pressPlayerStrums(const std::array<bool, 4>& pressed, const std::array<bool, 4>& held);
  void showStrumRows(bool first, bool second);

 private:
  // The earliest of the wanted notes (by whole ms; the first of equal times).
  template <class Pred>
  rt::Ref<Note> earliest(Pred wanted);
  friend struct PlayStateFields;
  friend struct gxtest::Access<NoteLanes>;

  void addChartNote(const ChartNote& entry, bool mustHitSection, NoteSkin& skin);
  double scrollSpeed() const;
  void updateNote(Note& note, Reports& reports);
  void placeNote(Note& note);
  bool clipQualifies(Note& note) const;
  void clipSustain(Note& note);
  rt::Ref<gx::GxRect> spareClipRect();
  void followStrum(Note& note);

  PlayScene& scene_;
  rt::Ref<gx::GxTypedGroup<Note>> notes_;
  NoteQueue unspawnNotes_;
  // Taken out of the live notes unplayed: they stay whole (a held piece may
  // still read the head before it) and are destroyed with the lanes.
  std::vector<rt::Ref<Note>> passed_;
  rt::Ref<gx::GxSprite> strumLine_;
  bool generatedMusic_ = false;
  double noteSpeed_ = 0;  // the note pass's scroll speed
  double passTime_ = 0;   // the song position of the note pass
  std::vector<rt::Ref<Note>> scratch_;  // the candidates of one key press
  std::vector<rt::Ref<gx::GxRect>> spareClipRects_;  // for held pieces not yet clipped
};

}  // namespace game
