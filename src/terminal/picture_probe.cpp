/*
 * Gathers what is known of the terminal from its environment, its window size and its answers to
 * pictureQueries. askTerminal needs a terminal already in program mode, since in line mode the
 * replies would wait for a newline. It gives up at the deadline, on end of input or on an error,
 * and returns whatever has arrived by then.
 */
#include "terminal/picture_probe.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "terminal/session.h"

namespace morvale {

CellPixels windowCellPixels() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {};
    // 640 pixels over 80 columns make 8; zero pixel fields make 0, which counts as unknown.
    return {size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row};
}

TerminalFacts terminalFacts() {
    TerminalFacts facts;
    const char* term = std::getenv("TERM");
    facts.term = term != nullptr ? term : "";
    facts.multiplexer = std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr;
    facts.windowCell = windowCellPixels();
    return facts;
}

std::string askTerminal(std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    writeToTerminal(pictureQueries);
    const auto deadline = Clock::now() + timeout;
    std::string received;
    // Parses everything received again, because one reply may be split over two reads.
    while (!readTerminalReplies(received).complete) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&input, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char bytes[1024];
        const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (count <= 0) break;
        received.append(bytes, static_cast<std::size_t>(count));
    }
    return received;
}

}  // namespace morvale
