// Score: the counters of one run (books, challahs, points, lives, endless distance), the HUD
// texts and hearts, the book balance, the endless best, and the score pop-ups.
#pragma once

#include <string>

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/prefab.hpp"

namespace zb {

class TextMesh;

class Score : public Component {
  public:
    static inline Ref<Score> Instance;

    int topScore = 0;
    int life = 3;
    int MaxHalasNum = 0;
    std::string MaxHalas;
    int MaxBooksNum = 0;
    std::string MaxBooks;
    Ref<Object> Books;
    Ref<TextMesh> BooksNum;
    Ref<Object> Halas;
    Ref<TextMesh> HalasNum;
    Ref<Object> MyScore;
    Ref<TextMesh> ScoreText;
    Ref<Object> Life1, Life2, Life3;
    Ref<Object> XSymbol;
    Ref<Object> HeartCount;
    int books = 0, oldBooks = 0;
    int halas = 0, oldHalas = 0;
    int score = 0, oldScore = 0;
    int distance = 0;
    Prefab Score10, Score20, Score25, Score50, Score75, Score100, Score250;
    int distanceScore = 0, oldDistanceScore = 0;

    // books += num and prefs "TotalBooks" += num at once.
    virtual void AddBooks(int num);
    virtual void CollectBook();
    void AddHalas(int num);
    void CollectHala();
    void AddScore(int num);
    // "Score10" ... "Score250": adds the points and creates the pop-up at (x, y, 0).
    void Collect(const std::string& ScoreNum, float ObjectX, float ObjectY, Quat ObjectRotation);
    // life += num, then redraws the hearts.
    virtual void ChangeFaithBar(int num);

    // Points of a pop-up name, 0 for a name outside the table.
    static int PointsOf(const std::string& scoreNum);

    void onCreate() override;
    void onFirstFrame() override;
    void onStep() override;

  protected:
    void loadPopUps();
    static void setText(const Ref<TextMesh>& mesh, const std::string& text);

  private:
    const Prefab* templateOf(const std::string& scoreNum) const;
};

}  // namespace zb
