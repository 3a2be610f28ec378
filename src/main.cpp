#include "platform/terminal/host.h"
#include "shell/program.h"

int main() {
    return morvale::runOnTerminal(morvale::programMain);
}
