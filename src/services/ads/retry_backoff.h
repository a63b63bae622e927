#pragma once
// The wait before the next try after a failure: 2 s, then doubling, at most
// 2 minutes; a success starts the series again. An interstitial that failed to
// load or to show is tried again on this schedule, so one bad moment of the
// network does not cost the rest of the session's interstitials, and a network
// that is down is not asked sixty times a minute.

namespace mivo {

class RetryBackoff {
public:
    static constexpr double kFirstSeconds = 2;
    static constexpr double kLongestSeconds = 120;

    // The wait after one more failure.
    double NextDelay() {
        const double delay = m_delay;
        m_delay = m_delay * 2 > kLongestSeconds ? kLongestSeconds : m_delay * 2;
        ++m_failures;
        return delay;
    }
    void Reset() {
        m_delay = kFirstSeconds;
        m_failures = 0;
    }
    int Failures() const { return m_failures; }

private:
    double m_delay = kFirstSeconds;
    int m_failures = 0;
};

}  // namespace mivo
