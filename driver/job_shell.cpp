// Only async-signal-safe calls after the fork: the session prepared everything in the plan.
#include "driver/job_shell.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace zarnovik::driver {

namespace {

volatile std::sig_atomic_t shellJob = 0;

void forwardHangUpToJob(int /*signal*/) {
  if (shellJob > 0) kill(-static_cast<pid_t>(shellJob), SIGHUP);
}

void writeReport(int fd, JobReport report) {
  const char* bytes = reinterpret_cast<const char*>(&report);
  std::size_t done = 0;
  while (done < sizeof report) {
    const ssize_t written = write(fd, bytes + done, sizeof report - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += static_cast<std::size_t>(written);
  }
}

void setDisposition(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

[[noreturn]] void runJob(const LaunchPlan& plan) {
  // Its own process group, in the terminal's foreground, before the program runs: SIGTTOU
  // is held off while it takes the terminal, as job-control shells do.
  setpgid(0, 0);
  sigset_t onlyTtou;
  sigemptyset(&onlyTtou);
  sigaddset(&onlyTtou, SIGTTOU);
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &onlyTtou, &previous);
  tcsetpgrp(plan.slaveFd, getpid());
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  for (int target = 0; target < 3; ++target) dup2(plan.streams[static_cast<std::size_t>(target)], target);
  execve(plan.program, plan.arguments, plan.environment);
  _exit(127);
}

// The shell must hold no other descriptor: above all not the emulator's side of this or any
// other pseudo-terminal, which would keep it from hanging up when the session closes it.
void closeAllBut(const LaunchPlan& plan) {
  constexpr int kHighestChecked = 1024;
  for (int fd = 3; fd <= kHighestChecked; ++fd) {
    const bool needed = fd == plan.slaveFd || fd == plan.reportFd ||
                        std::find(plan.streams.begin(), plan.streams.end(), fd) != plan.streams.end();
    if (!needed) close(fd);
  }
}

}  // namespace

void runShell(const LaunchPlan& plan) {
  closeAllBut(plan);
  setsid();
  ioctl(plan.slaveFd, TIOCSCTTY, 0);
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGPIPE,
                           SIGWINCH, SIGCONT, SIGUSR1, SIGUSR2, SIGALRM}) {
    setDisposition(signal, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  const pid_t job = fork();
  if (job < 0) _exit(126);
  if (job == 0) runJob(plan);
  setpgid(job, job);
  shellJob = job;
  for (const int fd : plan.closeInShell) close(fd);
  writeReport(plan.reportFd, {JobReport::Started, job});

  setDisposition(SIGHUP, plan.forwardHangUp ? forwardHangUpToJob : SIG_IGN);
  for (const int signal : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU}) setDisposition(signal, SIG_IGN);
  while (true) {
    int status = 0;
    if (waitpid(job, &status, WUNTRACED | WCONTINUED) < 0) {
      if (errno == EINTR) continue;
      _exit(1);
    }
    if (WIFSTOPPED(status)) {
      writeReport(plan.reportFd, {JobReport::Stopped, WSTOPSIG(status)});
    } else if (WIFCONTINUED(status)) {
      writeReport(plan.reportFd, {JobReport::Continued, 0});
    } else {
      writeReport(plan.reportFd, {JobReport::Ended, status});
      _exit(0);
    }
  }
}

void keepStandardStreamsOpen() {
  for (int fd = 0; fd < 3; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) open("/dev/null", O_RDWR);  // takes the lowest free fd: this one
  }
}

}  // namespace zarnovik::driver
