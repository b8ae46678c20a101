// The baccarat cards: dealing, the five-step reveal with its fades and squeezes, the faces.
#include "Interface3/MainInterface/HudHelpers.h"
#include "MiniGame/BaccaratData.h"
#include "Interface3/MiniGame/UIBaccaratMgr.h"

#include <algorithm>
#include <cmath>

namespace {

// Layout controls of the card pictures.
constexpr int kCardBack = 53, kCardNone = 55, kCardReveal = 108, kCardFirstSqueeze = 109;
// Index the per-hand arrays; 1 - hand is the other hand.
constexpr int kPrinceHand = 0, kBishopHand = 1;

CUIBaccaratData* CardModel() { return g_pBaccaratData; }

void PlayCardSound(const char* name) { hud::PlayUiSound(name); }

}  // namespace

CUIPlayingCard::CUIPlayingCard(CUIGameRoom* owner) : CUIBase(baccaratui::kPageId), m_owner(owner) {
    LoadLayout("\\Bitmaps\\Interface4\\UI\\Bakara_Card.ui");
    // The drawing code picks controls by fixed number, so a layout with another count disables the
    // page and DrawPhase draws nothing.
    if (GetControlCount() != kControls) SetOpenable(false);
}

// Places the table and rewinds the whole sequence; the dealt flags are cleared here, so a new deal
// needs this call first. Each hand's cards rest 50 pixels apart: with prince.left at 300 they sit
// at 300, 350 and 400.
void CUIPlayingCard::SetLayout(const Rect& prince, int dealerX, int dealerY, const Rect& bishop,
                               const Rect& squeezePrince, const Rect& squeezeBishop, const Rect& thirdPrince,
                               const Rect& thirdBishop) {
    ResetFade();
    m_dealer = Point{float(dealerX), float(dealerY)};
    m_moveX = m_dealer.x;
    m_moveY = m_dealer.y;
    m_squeeze[kPrinceHand] = squeezePrince;
    m_squeeze[kBishopHand] = squeezeBishop;
    m_third[kPrinceHand] = thirdPrince;
    m_third[kBishopHand] = thirdBishop;
    for (int i = 0; i < 3; ++i) {
        m_rest[kPrinceHand][i] = Point{float(prince.left + 50 * i), float(prince.top)};
        m_rest[kBishopHand][i] = Point{float(bishop.left + 50 * i), float(bishop.top)};
    }
    for (int h = 0; h < 2; ++h)
        for (int i = 0; i < 3; ++i) {
            // The moving positions start at rest, which is where RevealPair draws the bishop's
            // backs before their own turn.
            m_anim[h][i] = m_rest[h][i];
            m_dealt[h][i] = false;
        }
    m_stepsDone = 0;
    m_stage = 0;
    m_stepStarted = false;
    m_thirdDone[0] = m_thirdDone[1] = false;
}

// Fades and squeezes share these fields, so whoever finishes one calls this before the next
// begins. The stage and step counters are left alone; the callers advance those.
void CUIPlayingCard::ResetFade() {
    m_squeezeDuration = kSqueezeSeconds;
    m_squeezeTimer = 0.0f;
    m_openPlayed = false;
    m_fadeFinished = false;
    m_backAlpha = 255;
    m_frontAlpha = 0;
}

int CUIPlayingCard::DealtCount() const {
    int count = 0;
    for (const auto& hand : m_dealt)
        for (bool dealt : hand) count += dealt;
    return count;
}

int CUIPlayingCard::Suit(int hand, int card) const {
    const CUIBaccaratData* model = CardModel();
    if (!model) return -1;
    return hand == kPrinceHand ? model->cards.princeSuits[card] : model->cards.bishopSuits[card];
}

// Rank 0 stands for no card. A null model gives 0 too, so RevealThird then finds no third card to
// show.
int CUIPlayingCard::Rank(int hand, int card) const {
    const CUIBaccaratData* model = CardModel();
    if (!model) return 0;
    return hand == kPrinceHand ? model->cards.princeRanks[card] : model->cards.bishopRanks[card];
}

bool CUIPlayingCard::Move(float& value, float target, float step) {
    // A long frame lands on the target, never past it.
    if (value < target) value = std::min(target, value + step);
    else if (value > target) value = std::max(target, value - step);
    // The exact comparison holds because min and max return the target itself on arrival: 95
    // moving to 100 by 10 becomes 100.
    return value == target;
}

// Moves by a fixed amount per call, not by time. The call that reaches 0 and 255 still answers
// false and the next one answers true, so the end state is drawn before the caller moves on.
bool CUIPlayingCard::StepFade() {
    if (m_backAlpha == 0 && m_frontAlpha == 255) return true;
    m_backAlpha = std::max(0, m_backAlpha - kFadeStep);
    m_frontAlpha = std::min(255, m_frontAlpha + kFadeStep);
    return false;
}

void CUIPlayingCard::DrawFace(int hand, int card, bool large, float x, float y, int alpha) {
    const int suit = Suit(hand, card), rank = Rank(hand, card);
    // The server's card bytes are checked before they pick a picture.
    if (rank < 0 || rank > 13 || suit < 0 || suit > 3) return;
    // Large faces are controls 1..52, small ones 56..107: suit 2, rank 5 is control 31 large and
    // 86 small. Rank 0 draws nothing large but has its own small picture.
    if (large) {
        if (rank == 0) return;
        baccaratui::DrawImage(*this, 13 * suit + rank, x, y, alpha);
    } else {
        baccaratui::DrawImage(*this, rank == 0 ? kCardNone : 55 + 13 * suit + rank, x, y, alpha);
    }
}

bool CUIPlayingCard::Squeeze(int hand, int card, int x, int y) {
    m_squeezeTimer += m_elapsed;
    // Forty frames over the duration: halfway gives 20. The cap holds the last picture when the
    // timer runs past the end.
    const int frame = std::min(39, int(std::floor(m_squeezeTimer / m_squeezeDuration * 40.0f)));
    DrawFace(hand, card, false, float(x), float(y));
    baccaratui::DrawImage(*this, kCardFirstSqueeze + frame, float(x), float(y));
    // Plays once per squeeze, from frame 30 for the prince and 33 for the bishop; ResetFade arms
    // it again.
    if (!m_openPlayed && frame > (hand == kPrinceHand ? 29 : 32)) {
        m_openPlayed = true;
        PlayCardSound(hand == kPrinceHand ? "MiniCardGame\\b_prince_open.wav" : "MiniCardGame\\b_bishop_open.wav");
    }
    if (m_squeezeTimer <= m_squeezeDuration) return false;
    ResetFade();
    return true;
}

// Flies one card at a time, in the order prince, bishop, prince, bishop, and answers true once all
// four lie at rest. Cards that have landed are redrawn first on each call.
bool CUIPlayingCard::Deal() {
    static constexpr int kOrder[4][2] = {{kPrinceHand, 0}, {kBishopHand, 0}, {kPrinceHand, 1}, {kBishopHand, 1}};
    const float v = m_elapsed * kSpeed;
    for (const auto& [hand, card] : kOrder)
        if (m_dealt[hand][card]) baccaratui::DrawImage(*this, kCardBack, m_rest[hand][card].x, m_rest[hand][card].y);
    for (const auto& [hand, card] : kOrder) {
        if (m_dealt[hand][card]) continue;
        const float rest = m_rest[hand][card].x;
        // The step is taken inside the comparison. It relies on the prince's places lying left of
        // the dealer and the bishop's right; otherwise a card arrives at once.
        const bool arrived = hand == kPrinceHand ? (m_moveX -= v) <= rest : (m_moveX += v) >= rest;
        if (!arrived) {
            baccaratui::DrawImage(*this, kCardBack, m_moveX, m_dealer.y);
            return false;
        }
        // The redraw loop ran before this card was marked as dealt, so it is drawn here for its
        // arrival frame.
        baccaratui::DrawImage(*this, kCardBack, rest, m_rest[hand][card].y);
        PlayCardSound("MiniCardGame\\b_card_dill.wav");
        m_dealt[hand][card] = true;
        // The next card starts in the same frame, from the dealer point.
        m_moveX = m_dealer.x;
    }
    return true;
}

// Advances one hand's two cards by one frame: fly to the squeeze place, spread, fade to the reveal
// picture, squeeze the first, squeeze the second. m_stage remembers the place between calls, and
// true comes only when the second squeeze ends.
bool CUIPlayingCard::RevealPair(int hand) {
    const int other = 1 - hand;
    if (!m_stepStarted) {
        m_stepStarted = true;
        // Each hand's reveal opens with the drum.
        PlayCardSound("MiniCardGame\\b_koong.wav");
    }
    // The hand that isn't being revealed stays in view: the bishop's backs during the prince's
    // turn, the prince's faces during the bishop's.
    for (int i = 0; i < 2; ++i) {
        if (hand == kPrinceHand) baccaratui::DrawImage(*this, kCardBack, m_anim[other][i].x, m_anim[other][i].y);
        else DrawFace(other, i, true, m_rest[other][i].x, m_rest[other][i].y);
    }
    const float v = m_elapsed * kSpeed;
    const Rect& place = m_squeeze[hand];
    Point* cards = m_anim[hand];
    const CUIControlBase* back = GetControl(kCardBack);
    const float width = back ? float(back->GetWidth()) : 0.0f;
    switch (m_stage) {
        case 0: {
            const bool x0 = Move(cards[0].x, float(place.left), v), y0 = Move(cards[0].y, float(place.top), v);
            Move(cards[1].x, float(place.left + 50), v);
            Move(cards[1].y, float(place.top), v);
            for (int i = 0; i < 2; ++i) baccaratui::DrawImage(*this, kCardBack, cards[i].x, cards[i].y);
            // The first card speaks for both: the second starts and ends 50 pixels further right,
            // so it arrives at the same time.
            if (x0 && y0) m_stage = 1;
            return false;
        }
        case 1: {
            // The second card slides until its right edge meets that of the place: right 500 and
            // width 120 give 380. The max keeps it from moving left when the place is too narrow.
            const bool done = Move(cards[1].x, std::max(cards[1].x, float(place.right) - width), v);
            for (int i = 0; i < 2; ++i) baccaratui::DrawImage(*this, kCardBack, cards[i].x, cards[i].y);
            if (done) m_stage = 2;
            return false;
        }
        case 2: {
            const bool done = StepFade();
            for (int i = 0; i < 2; ++i) {
                baccaratui::DrawImage(*this, kCardBack, cards[i].x, cards[i].y, m_backAlpha);
                baccaratui::DrawImage(*this, kCardReveal, cards[i].x, cards[i].y, m_frontAlpha);
            }
            if (done) ResetFade(), m_stage = 3;
            return false;
        }
        case 3:
            baccaratui::DrawImage(*this, kCardReveal, cards[1].x, cards[1].y);
            if (Squeeze(hand, 0, int(cards[0].x), int(cards[0].y))) m_stage = 4;
            return false;
        default:
            DrawFace(hand, 0, false, cards[0].x, cards[0].y);
            // The last stage doesn't advance m_stage; the true answer makes DrawPhase rewind it.
            return Squeeze(hand, 1, int(cards[1].x), int(cards[1].y));
    }
}

// Cross-fades each card from its small face at the squeeze place to its large face at rest. The
// small faces use the falling back alpha and the large ones the rising front alpha.
bool CUIPlayingCard::SettlePair(int hand) {
    const int other = 1 - hand;
    for (int i = 0; i < 2; ++i) {
        if (hand == kPrinceHand) baccaratui::DrawImage(*this, kCardBack, m_anim[other][i].x, m_anim[other][i].y);
        else DrawFace(other, i, true, m_rest[other][i].x, m_rest[other][i].y);
    }
    const bool done = StepFade();
    for (int i = 0; i < 2; ++i) {
        DrawFace(hand, i, false, m_anim[hand][i].x, m_anim[hand][i].y, m_backAlpha);
        DrawFace(hand, i, true, m_rest[hand][i].x, m_rest[hand][i].y, m_frontAlpha);
    }
    return done;
}

bool CUIPlayingCard::RevealThirdOf(int hand) {
    const float v = m_elapsed * kSpeed;
    Point& card = m_anim[hand][2];
    const Point& rest = m_rest[hand][2];
    switch (m_stage) {
        case 0:
            // Sets the card on the dealer point once; without the flag it would be put back on
            // each call and never get far.
            if (!m_stepStarted) {
                m_stepStarted = true;
                PlayCardSound("MiniCardGame\\b_bg_card_one.wav");
                card = m_dealer;
            }
            if (Move(card.x, rest.x, v)) m_stage = 1;
            baccaratui::DrawImage(*this, kCardBack, card.x, m_dealer.y);
            return false;
        case 1: {
            const bool x = Move(card.x, float(m_third[hand].left), v), y = Move(card.y, float(m_third[hand].top), v);
            baccaratui::DrawImage(*this, kCardBack, card.x, card.y);
            if (x && y) m_stage = 2;
            return false;
        }
        case 2: {
            const bool done = StepFade();
            baccaratui::DrawImage(*this, kCardBack, card.x, card.y, m_backAlpha);
            baccaratui::DrawImage(*this, kCardReveal, card.x, card.y, m_frontAlpha);
            if (done) ResetFade(), m_stage = 3;
            return false;
        }
        case 3:
            if (Squeeze(hand, 2, int(card.x), int(card.y))) m_stage = 4;
            return false;
        default: {
            const bool done = StepFade();
            DrawFace(hand, 2, false, card.x, card.y, m_backAlpha);
            DrawFace(hand, 2, true, rest.x, rest.y, m_frontAlpha);
            return done;
        }
    }
}

bool CUIPlayingCard::RevealThird() {
    for (int h = 0; h < 2; ++h)
        for (int i = 0; i < 2; ++i) DrawFace(h, i, true, m_rest[h][i].x, m_rest[h][i].y);
    for (int h = 0; h < 2; ++h) {
        // A hand without a third card counts as done at once, and drawing its empty large face
        // below does nothing.
        if (!m_thirdDone[h] && Rank(h, 2) == 0) m_thirdDone[h] = true;
        if (m_thirdDone[h]) {
            DrawFace(h, 2, true, m_rest[h][2].x, m_rest[h][2].y);
            continue;
        }
        if (RevealThirdOf(h)) {
            m_thirdDone[h] = true;
            // The bishop's third card uses the same stage and flag, so they are rewound here;
            // otherwise it would begin in the last stage.
            ResetFade();
            m_stage = 0;
            m_stepStarted = false;
        }
        // Ends the frame here, so the bishop's card waits until the prince's has settled.
        return false;
    }
    return true;
}

void CUIPlayingCard::DrawAllFaces() {
    for (int h = 0; h < 2; ++h)
        for (int i = 0; i < 3; ++i) DrawFace(h, i, true, m_rest[h][i].x, m_rest[h][i].y);
}

void CUIPlayingCard::DrawPhase(int phase) {
    if (!IsOpenable()) return;
    switch (phase) {
        case 1:
            Deal();
            break;
        case 2:
            for (int h = 0; h < 2; ++h)
                for (int i = 0; i < 2; ++i) baccaratui::DrawImage(*this, kCardBack, m_rest[h][i].x, m_rest[h][i].y);
            break;
        case 3: {
            // All five steps are over. From here each call draws the points, runs
            // ProcessRoundResult again and shows the faces, for as long as phase 3 lasts.
            if (m_stepsDone >= 5) {
                if (m_owner && m_owner->GetEtc()) m_owner->GetEtc()->DrawHandPoints();
                if (CUIBaccaratData* model = CardModel()) model->ProcessRoundResult();
                DrawAllFaces();
                break;
            }
            bool done = false;
            switch (m_stepsDone) {
                case 0: done = RevealPair(kPrinceHand); break;
                case 1: done = SettlePair(kPrinceHand); break;
                case 2: done = RevealPair(kBishopHand); break;
                case 3: done = SettlePair(kBishopHand); break;
                default: done = RevealThird(); break;
            }
            // A finished step can leave its stage and alphas at their end values; the next step
            // needs them fresh.
            if (done) {
                ++m_stepsDone;
                m_stage = 0;
                m_stepStarted = false;
                ResetFade();
            }
            break;
        }
        case 5:
            DrawAllFaces();
            break;
        default:
            break;
    }
}
