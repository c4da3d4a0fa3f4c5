/*
 * Builds Services from the public doubles, then a Session on the temporary folder. Declaration
 * order puts the doubles and dir_ before both.
 */
#include "support/test_session.h"

namespace kvl::test {

TestSession::TestSession()
    : clock(QDateTime(QDate(2022, 9, 11), QTime(13, 0, 0))),
      services_(std::make_unique<Services>(
          Services{prompter, errors, clock, random, clipboard, sound, processes, secrets})),
      session_(std::make_unique<Session>(*services_, dir_.path())) {}

} // namespace kvl::test
